#include "platform/win32/win32_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_constants.h"

namespace winapi {
namespace {

// GBK and Unicode values from the GB 18030 / GBK code chart (你 C4E3 U+4F60, 好 BAC3 U+597D).
const std::string kTextNiHaoGbk = "\xC4\xE3\xBA\xC3";
const std::string kTextNiHaoUtf8 = "\xE4\xBD\xA0\xE5\xA5\xBD";

std::u16string ToWide(UINT codePage, DWORD flags, const std::string& text) {
    const int32_t size =
        MultiByteToWideChar(codePage, flags, text.data(), static_cast<int32_t>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(size > 0 ? size : 0), u'\0');
    if (size > 0) {
        EXPECT_EQ(
            MultiByteToWideChar(codePage, flags, text.data(), static_cast<int32_t>(text.size()), wide.data(), size),
            size);
    }
    return wide;
}

std::string ToNarrow(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr) {
    const int32_t size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int32_t>(text.size()), nullptr, 0,
                                             nullptr, usedDefault);
    std::string narrow(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int32_t>(text.size()), narrow.data(), size, nullptr,
                            nullptr);
    }
    return narrow;
}

TEST(CodePagesTest, ConvertsBetweenCodePagesAndUtf16) {
    struct Case {
        UINT codePage;
        std::string narrow;
        std::u16string wide;
    };
    const Case cases[] = {
        {CP_ACP, kTextNiHaoGbk, u"\u4F60\u597D"},
        {CP_GBK, "A\xC4\xE3", u"A\u4F60"},
        {CP_UTF8, kTextNiHaoUtf8, u"\u4F60\u597D"},
        {CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
        {CP_UTF8, "plain", u"plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWide(c.codePage, 0, c.narrow), c.wide) << c.narrow;
        EXPECT_EQ(ToNarrow(c.codePage, c.wide), c.narrow) << c.narrow;
    }
}

TEST(CodePagesTest, InvalidInputIsReplacedUnlessStrict) {
    const std::string invalid =
        "a\xFF"
        "b";
    EXPECT_EQ(ToWide(CP_UTF8, 0, invalid), u"a\uFFFDb");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, invalid.data(), 3, nullptr, 0), 0);
}

TEST(CodePagesTest, LengthMinusOneTakesTheTerminatingZero) {
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
    WCHAR small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, small, 2), 0) << "a too small output fails";
}

TEST(CodePagesTest, CharactersGbkLacksBecomeOneQuestionMark) {
    BOOL usedDefault = 0;
    EXPECT_EQ(ToNarrow(CP_ACP, u"x\U0001F600y", &usedDefault), "x?y");
    EXPECT_EQ(usedDefault, 1);
    EXPECT_EQ(Utf8ToAnsi("x\xF0\x9F\x98\x80" + kTextNiHaoUtf8), "x?" + kTextNiHaoGbk);
}

// Each string goes through one converter; what stops it is replaced by one character for its whole
// code point (a surrogate pair, a UTF-8 sequence as its lead byte gives it) and the rest goes on.
TEST(CodePagesTest, ReplacementsStandForWholeCodePointsAnywhereInTheText) {
    const struct {
        std::u16string wide;
        std::string gbk;
    } wideCases[] = {
        {u"\U0001F600\U0001F600", "??"},
        {u"a\xD800"
         u"b",
         "a?b"},             // a lone high surrogate
        {u"a\xDC00", "a?"},  // a lone low surrogate at the end
        {u"\xD800", "?"},
        {u"\u4F60\U0001F600\u597D", kTextNiHaoGbk.substr(0, 2) + "?" + kTextNiHaoGbk.substr(2)},
    };
    for (const auto& c : wideCases) {
        BOOL usedDefault = 0;
        EXPECT_EQ(ToNarrow(CP_ACP, c.wide, &usedDefault), c.gbk) << c.gbk;
        EXPECT_EQ(usedDefault, 1) << c.gbk;
    }
    const struct {
        std::string utf8;
        std::string gbk;
    } utf8Cases[] = {
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "??"},
        {"a\xFF"
         "b",
         "a?b"},
        {"a\xC3\x41"
         "b",
         "a?b"},                 // the lead byte's sequence is taken whole, broken or not
        {"ab\xE4\xBD", "ab??"},  // cut short at the end: byte by byte
        {"\xE2\x82\xAC" + kTextNiHaoUtf8, "\x80" + kTextNiHaoGbk},  // the euro sign is GBK's 0x80
    };
    for (const auto& c : utf8Cases) {
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.gbk) << c.utf8;
    }
}

// A long text of characters GBK has and lacks, at every alignment, converts whole, a '?' for each it
// lacks, both ways in and out of UTF-16.
TEST(CodePagesTest, LongTextsConvertWhole) {
    std::u16string wide;
    std::string utf8;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        wide += i % 7 == 0 ? u"\U0001F600" : u"\u4F60x";
        utf8 += i % 7 == 0 ? "\xF0\x9F\x98\x80" : kTextNiHaoUtf8.substr(0, 3) + "x";
        expected += i % 7 == 0 ? "?" : kTextNiHaoGbk.substr(0, 2) + "x";
        // Shifts where characters fall against any fixed stride the conversion reads in.
        if (i % 5 == 0) {
            wide += u"y";
            utf8 += "y";
            expected += "y";
        }
    }
    EXPECT_EQ(ToNarrow(CP_ACP, wide), expected);
    EXPECT_EQ(Utf8ToAnsi(utf8), expected);
    EXPECT_EQ(ToNarrow(CP_UTF8, wide), utf8);
    EXPECT_EQ(ToWide(CP_UTF8, 0, utf8), wide);
}

TEST(CodePagesTest, AnsiAndUtf8RoundTrip) {
    EXPECT_EQ(AnsiToUtf8(kTextNiHaoGbk), kTextNiHaoUtf8);
    EXPECT_EQ(Utf8ToAnsi(kTextNiHaoUtf8), kTextNiHaoGbk);
    EXPECT_TRUE(IsValidUtf8(kTextNiHaoUtf8));
    EXPECT_FALSE(IsValidUtf8(kTextNiHaoGbk));
}

}  // namespace
}  // namespace winapi
