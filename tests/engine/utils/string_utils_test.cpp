/*
 * Checks the string helpers for splitting, lower-casing, prefix and suffix tests, trimming and
 * replacing. Apart from lower-casing, the cases sit in tables of inputs and expected results, and
 * a failure prints the input so that its row can be found.
 */
#include "engine/utils/string_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zubo::common {
namespace {

TEST(StringUtilsTest, SplitString) {
    struct Case {
        const char* text;
        const char* delimiters;
        bool ok;
        std::vector<std::string> pieces;
    };
    // Each delimiter character splits by itself, and neighbouring or trailing delimiters give
    // empty pieces. An empty delimiter set leaves the text whole, while empty text, null
    // delimiters and delimiter bytes above 0x7f are refused.
    const Case cases[] = {
        {"a,,b,", ",", true, {"a", "", "b", ""}},
        {"a,b;c", ",;", true, {"a", "b", "c"}},
        {",", ",", true, {"", ""}},
        {"abc", ",", true, {"abc"}},
        {"abc", "", true, {"abc"}},
        {"", ",", false, {}},
        {"a,b", "\x80", false, {}},
        {"a,b", ",\xff", false, {}},
        {"a,b", nullptr, false, {}},
    };
    for (const Case& c : cases) {
        // The stale entry shows that old contents are dropped, on refusal too.
        std::vector<std::string> output = {"stale"};
        EXPECT_EQ(SplitString(c.text, c.delimiters, output), c.ok) << c.text;
        EXPECT_EQ(output, c.pieces) << c.text;
    }
}

TEST(StringUtilsTest, LowerCase) {
    // StringToLower writes in place, so it needs a writable array rather than a literal.
    char text[] = "Audio.DLL";
    StringToLower(text);
    EXPECT_STREQ(text, "audio.dll");
    EXPECT_EQ(ToLowerCopy("MiXeD 123"), "mixed 123");
    EXPECT_EQ(ToLowerCopy(""), "");
}

TEST(StringUtilsTest, PrefixAndSuffixTests) {
    struct Case {
        const char* a;
        const char* b;
        bool starts;
        bool iStarts;
        bool ends;
        bool iEnds;
    };
    // An empty second string matches everything, and one longer than the first matches nothing.
    const Case cases[] = {
        {"Render.dll", "Render", true, true, false, false},
        {"Render.dll", "render", false, true, false, false},
        {"Render.dll", ".DLL", false, false, false, true},
        {"Render.dll", ".dll", false, false, true, true},
        {"ab", "abc", false, false, false, false},
        {"ab", "", true, true, true, true},
        {"", "", true, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWith(c.a, c.b), c.starts) << c.a << " / " << c.b;
        EXPECT_EQ(IStartsWith(c.a, c.b), c.iStarts) << c.a << " / " << c.b;
        EXPECT_EQ(EndsWith(c.a, c.b), c.ends) << c.a << " / " << c.b;
        EXPECT_EQ(IEndsWith(c.a, c.b), c.iEnds) << c.a << " / " << c.b;
    }
}

TEST(StringUtilsTest, TrimString) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Intel(R) Core(TM)  \t\n", "Intel(R) Core(TM)"}, {"   ", ""}, {"", ""}, {"x", "x"}, {" a b ", "a b"},
    };
    for (const auto& [input, expected] : cases) {
        std::string text = input;
        // Whitespace inside the text stays, and text of nothing but blanks becomes empty.
        TrimString(text);
        EXPECT_EQ(text, expected) << "[" << input << "]";
    }
}

TEST(StringUtilsTest, ReplaceAll) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    // Matches are taken from the left without overlap, so "aaa" becomes "ba". Inserted text is not
    // searched again, so "xx" ends as "xxxx" instead of growing without end. An empty search
    // string changes nothing.
    const Case cases[] = {
        {"a/b/c", "/", "\\", "a\\b\\c"}, {"aaa", "aa", "b", "ba"}, {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},         {"", "a", "b", ""},       {"xx", "x", "xx", "xxxx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace zubo::common
