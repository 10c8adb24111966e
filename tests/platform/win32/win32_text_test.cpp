#include "platform/win32/win32_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/win32_constants.h"
#include "tests/support/command_output.h"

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

// Python's strict UTF-8 decoder's verdict on each text (one run for all, hex lines through a file).
std::vector<bool> PythonFindsUtf8(const std::vector<std::string>& texts) {
    const std::string path = ::testing::TempDir() + "utf8-verdicts-" + std::to_string(getpid()) + ".txt";
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        for (const std::string& text : texts) {
            for (unsigned char c : text)
                std::fprintf(file, "%02x", c);
            std::fputc('\n', file);
        }
        std::fclose(file);
    }
    const std::string verdicts = zubo::testing::CommandOutput(
        "python3 -c \"import sys\n"
        "def ok(b):\n"
        "    try: b.decode('utf-8'); return '1'\n"
        "    except UnicodeDecodeError: return '0'\n"
        "print(''.join(ok(bytes.fromhex(l.strip())) for l in open(sys.argv[1])))\" " +
        path);
    std::remove(path.c_str());
    std::vector<bool> valid;
    for (char c : verdicts) {
        if (c == '0' || c == '1')
            valid.push_back(c == '1');
    }
    return valid;
}

// Seeded mutations and every truncation of mixed texts, through every conversion: each answers within
// its bounds (a size query that the conversion then fills exactly, a buffer one short refused and left
// alone, no more units or bytes than the text can make), the strict UTF-8 reading agrees with Python's
// decoder, and well-formed UTF-16 goes to UTF-8 and back unchanged.
TEST(CodePagesTest, MutatedAndCutTextsConvertWithinBounds) {
    const std::vector<std::string> seeds = {
        kTextNiHaoGbk + "abc" + kTextNiHaoGbk,
        kTextNiHaoUtf8 + "\xF0\x9F\x98\x80" + "z\xC3\xA9" + kTextNiHaoUtf8,
        std::string("\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80\xE0\x80\x80", 12),
    };
    std::mt19937 random(20261231);
    std::vector<std::string> texts;
    for (const std::string& seed : seeds) {
        for (size_t cut = 1; cut <= seed.size(); ++cut)
            texts.push_back(seed.substr(0, cut));
        for (int round = 0; round < 300; ++round) {
            std::string text = seed;
            for (int edit = 0; edit <= round % 4; ++edit) {
                const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
                const auto byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
                if (edit % 2 == 0)
                    text[at] = byte;
                else
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
            }
            texts.push_back(text);
        }
    }
    const std::vector<bool> pythonValid = PythonFindsUtf8(texts);
    ASSERT_EQ(pythonValid.size(), texts.size());

    for (size_t index = 0; index < texts.size(); ++index) {
        const std::string& text = texts[index];
        SCOPED_TRACE(::testing::PrintToString(text));
        const auto length = static_cast<int32_t>(text.size());
        for (UINT codePage : {CP_GBK, CP_UTF8}) {
            for (DWORD flags : {DWORD{0}, MB_ERR_INVALID_CHARS}) {
                const int32_t units = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
                ASSERT_GE(units, 0);
                ASSERT_LE(units, length);
                if (codePage == CP_UTF8 && flags != 0) {
                    EXPECT_EQ(units > 0, pythonValid[index]);
                }
                if (units == 0)
                    continue;
                std::vector<WCHAR> wide(static_cast<size_t>(units) + 1, 0x7777);
                EXPECT_EQ(MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), units), units);
                EXPECT_EQ(wide[static_cast<size_t>(units)], 0x7777);
                // (A size of 0 asks for the size.)
                if (units > 1) {
                    std::vector<WCHAR> shorter(static_cast<size_t>(units), 0x7777);
                    EXPECT_EQ(MultiByteToWideChar(codePage, flags, text.data(), length, shorter.data(), units - 1), 0);
                    EXPECT_EQ(shorter.back(), 0x7777);
                }
                // Out again: at most three bytes a unit to UTF-8, two to GBK.
                const std::u16string back(wide.begin(), wide.begin() + units);
                const std::string narrow = ToNarrow(codePage, back);
                EXPECT_LE(narrow.size(), (codePage == CP_UTF8 ? 3u : 2u) * back.size());
                if (codePage == CP_UTF8 && pythonValid[index]) {
                    EXPECT_EQ(narrow, text);
                    EXPECT_EQ(ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, narrow), back);
                }
            }
        }
        // Replacements are plain characters, so the UTF-8 made of any text is itself valid.
        EXPECT_TRUE(IsValidUtf8(AnsiToUtf8(text)));
        EXPECT_LE(Utf8ToAnsi(text).size(), text.size());
    }
}

TEST(CodePagesTest, AnsiAndUtf8RoundTrip) {
    EXPECT_EQ(AnsiToUtf8(kTextNiHaoGbk), kTextNiHaoUtf8);
    EXPECT_EQ(Utf8ToAnsi(kTextNiHaoUtf8), kTextNiHaoGbk);
    EXPECT_TRUE(IsValidUtf8(kTextNiHaoUtf8));
    EXPECT_FALSE(IsValidUtf8(kTextNiHaoGbk));
}

}  // namespace
}  // namespace winapi
