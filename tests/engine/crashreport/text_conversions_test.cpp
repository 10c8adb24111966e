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
        if (c.text != nullptr) {
            EXPECT_EQ(utf8ToWide(c.text).size(), c.units);
        }
    }
}

TEST(TextConversionsTest, TheNarrowPageIsUtf8AndRoundTripsThroughWide) {
    const std::string text = "crash \xe5\x88\x86 \xf0\x9f\x98\x80 end";
    EXPECT_EQ(utf8ToAnsi(text), text);
    EXPECT_EQ(ansiToUtf8(text), text);
    EXPECT_EQ(wideToUtf8(utf8ToWide(text)), text);
    EXPECT_EQ(wideToAnsi(ansiToWide(text)), text);
    EXPECT_EQ(utf8ToWide("\xe5\x88\x86"), std::u16string(u"\u5206"));
    // An unpaired surrogate has no UTF-8 form.
    EXPECT_EQ(wideToUtf8(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace zubo::crashreport
