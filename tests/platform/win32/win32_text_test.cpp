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

TEST(CodePagesTest, AnsiAndUtf8RoundTrip) {
    EXPECT_EQ(AnsiToUtf8(kTextNiHaoGbk), kTextNiHaoUtf8);
    EXPECT_EQ(Utf8ToAnsi(kTextNiHaoUtf8), kTextNiHaoGbk);
    EXPECT_TRUE(IsValidUtf8(kTextNiHaoUtf8));
    EXPECT_FALSE(IsValidUtf8(kTextNiHaoGbk));
}

}  // namespace
}  // namespace winapi
