#include "engine/crashreport/text_conversions.h"

#include <gtest/gtest.h>

#include <string>

namespace zubo::crashreport {
namespace {

TEST(TextConversionsTest, Utf16LengthsCountUnitsNotBytes) {
    const struct {
        const char* label;
        const char* text;
        size_t units;
    } cases[] = {
        {"null", nullptr, 0},
        {"empty", "", 0},
        {"ASCII", "branch", 6},
        {"two Chinese characters in six bytes", "\xe5\x88\x86\xe6\x94\xaf", 2},
        {"a character beyond the BMP takes a surrogate pair", "\xf0\x9f\x98\x80", 2},
        {"a stray continuation byte is one replacement", "a\x80z", 3},
        {"a cut sequence is one replacement per byte", "\xe5\x88", 2},
        {"an overlong form is replaced byte by byte", "\xc0\xaf", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(utf8WideLength(c.text), c.units);
    }
}

TEST(TextConversionsTest, TheNarrowPageIsUtf8AndLosesNothing) {
    const std::string text = "crash \xe5\x88\x86 \xf0\x9f\x98\x80 \xff end";
    EXPECT_EQ(utf8ToAnsi(text), text);
    EXPECT_EQ(ansiToUtf8(text), text);
}

}  // namespace
}  // namespace zubo::crashreport
