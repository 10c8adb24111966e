/*
 * Checks the conversions between typed values and text without a document: numbers and booleans to
 * text, bounded copies into a buffer, and text to values. The readers answer whether there was
 * text to read, and store the given default when it is null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/utils/xml_text_values.h"

namespace zubo::utils {
namespace {

TEST(XmlTextValuesTest, FloatsPrintWithSixDecimals) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{1.5f, "1.500000"}, {-0.25f, "-0.250000"}, {0.0f, "0.000000"}, {1e7f, "10000000.000000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloatText(c.value), c.text);
    }
    // The largest float has 39 digits before the point; the point and six decimals make 46
    // characters.
    EXPECT_EQ(FormatFloatText(3.4028235e38f).size(), 46u);
    EXPECT_EQ(FormatIntText(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatUIntText(4294967295u), "4294967295");
    EXPECT_EQ(FormatBoolText(true), "true");
    EXPECT_EQ(FormatBoolText(false), "false");
}

TEST(XmlTextValuesTest, BoundedCopies) {
    const struct {
        const char* text;
        size_t size;
        const char* expected;
    } cases[] = {{"hello", 6, "hello"}, {"hello", 5, "hell"}, {"hello", 1, ""}, {nullptr, 4, ""}, {"", 4, ""}};
    for (const auto& c : cases) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_TRUE(CopyTextBounded(c.text, buffer, c.size));
        EXPECT_STREQ(buffer, c.expected);
        // The size counts the terminator, so 5 leaves room for "hell". The byte just past the size
        // must still hold the fill.
        EXPECT_EQ(buffer[c.size], 'x');
    }
    char buffer[1] = {'x'};
    // With size 0 not even a terminator fits, so the copy fails and leaves the buffer alone.
    EXPECT_FALSE(CopyTextBounded("a", buffer, 0));
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_FALSE(CopyTextBounded("a", nullptr, 4));
}

TEST(XmlTextValuesTest, MissingTextStoresTheDefault) {
    bool b = false;
    float f = 0;
    int32_t i = 0;
    uint32_t u = 0;
    std::string s;
    EXPECT_FALSE(ReadBoolText(nullptr, &b, true));
    EXPECT_TRUE(b);
    EXPECT_FALSE(ReadFloatText(nullptr, &f, 2.5f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_FALSE(ReadIntText(nullptr, &i, -4));
    EXPECT_EQ(i, -4);
    EXPECT_FALSE(ReadUIntText(nullptr, &u, 9));
    EXPECT_EQ(u, 9u);
    EXPECT_FALSE(ReadStringText(nullptr, &s, nullptr));
    EXPECT_EQ(s, "");
    // Here the text is fine but there is nowhere to store the number.
    EXPECT_FALSE(ReadIntText("1", nullptr, 0));
}

TEST(XmlTextValuesTest, IntegersSaturateAtThirtyTwoBits) {
    // The unsigned reader takes the magnitude and drops the sign: "-2147483648" gives 2147483648.
    // Reading stops at the first character that does not fit, so "--1" and "0x10" give 0, yet
    // still count as read.
    const struct {
        const char* text;
        int32_t asInt;
        uint32_t asUInt;
    } cases[] = {
        {"2147483647", 2147483647, 2147483647u},
        {"2147483648", 2147483647, 2147483648u},
        {"-2147483648", -2147483647 - 1, 2147483648u},
        {"4294967296", 2147483647, 4294967295u},
        {"-4294967296", -2147483647 - 1, 4294967295u},
        {"99999999999999999999999", 2147483647, 4294967295u},
        {"+15", 15, 15u},
        {"--1", 0, 0u},
        {"0x10", 0, 0u},
        {"\t 8", 8, 8u},
    };
    for (const auto& c : cases) {
        // Neither the starting 1 nor the default 5 is an expected result, so a value left
        // untouched or defaulted would show.
        int32_t i = 1;
        uint32_t u = 1;
        EXPECT_TRUE(ReadIntText(c.text, &i, 5)) << c.text;
        EXPECT_EQ(i, c.asInt) << c.text;
        EXPECT_TRUE(ReadUIntText(c.text, &u, 5)) << c.text;
        EXPECT_EQ(u, c.asUInt) << c.text;
    }
}

}  // namespace
}  // namespace zubo::utils
