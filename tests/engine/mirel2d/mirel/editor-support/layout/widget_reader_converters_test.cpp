/*
 * Checks the text converters a WidgetReader carries as replaceable function members. Tables of
 * well-formed, malformed and NUL-bearing texts go through one reader each, then a swapped integer
 * converter shows what the truth converter depends on.
 */
#include "engine/mirel2d/mirel/editor-support/layout/widget_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace mirelstudio {
namespace {

struct TextCase {
    std::string text;
    int asInt;
    bool asBool;
};

TEST(WidgetReaderTest, IntegersAndTruth) {
    // Truth means the integer is exactly 1, so "1.5" holds (parsing stops at the dot) while "2"
    // and "-1" do not. The NUL samples need explicit lengths, and split literals keep "\0" from
    // absorbing the next digit.
    const TextCase cases[] = {
        {"1", 1, true},
        {"01", 1, true},
        {"+1", 1, true},
        {" 1", 1, true},
        {"1.5", 1, true},
        {"0", 0, false},
        {"2", 2, false},
        {"-1", -1, false},
        {"true", 0, false},
        {"", 0, false},
        {"12abc", 12, false},
        {"x1", 0, false},
        {std::string("1\0"
                     "2",
                     3),
         1, true},
        {std::string("\0"
                     "1",
                     2),
         0, false},
    };
    WidgetReader reader;
    for (const TextCase& sample : cases) {
        EXPECT_EQ(reader.valueToInt(sample.text), sample.asInt) << sample.text;
        EXPECT_EQ(reader.valueToBool(sample.text), sample.asBool) << sample.text;
    }
}

TEST(WidgetReaderTest, Floats) {
    struct Case {
        std::string text;
        float value;
    };
    // Equality is exact: 0.1234567f and 0.123456789f are different floats, so the first row
    // expects decimals past the seventh to be cut, not rounded.
    const Case cases[] = {
        {"0.123456789", 0.1234567f},
        {"1.5", 1.5f},
        {"-2.25e1", -22.5f},
        {"abc", 0.0f},
        {std::string("3.5\0"
                     "9",
                     5),
         3.5f},
    };
    WidgetReader reader;
    for (const Case& sample : cases) {
        EXPECT_EQ(reader.valueToFloat(sample.text), sample.value) << sample.text;
    }
}

// The truth converter asks the integer converter the reader holds when it runs.
TEST(WidgetReaderTest, TruthFollowsAReplacedIntegerConverter) {
    WidgetReader reader;
    reader.valueToInt = [](const std::string& text) { return text == "yes" ? 1 : 0; };
    EXPECT_TRUE(reader.valueToBool("yes"));
    EXPECT_FALSE(reader.valueToBool("1"));
}

}  // namespace
}  // namespace mirelstudio
