// The toolkit's text helpers against Python's strict codecs and the Unicode data of unicode-data
// (tests/fixtures/mirel2d/make_text_expectations.py).
#include "engine/mirel2d/mirel/base/string_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/data_visitor.h"
#include "engine/mirel2d/mirel/base/string_object.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

// One row for UTF-8 to UTF-16: units holds the expected result and counts only when ok is true. It
// has to stand above the include of text_expectations.inc, whose tables use these types.
struct Utf8Case {
    std::string bytes;
    bool ok;
    std::vector<char16_t> units;
};
struct Utf16Case {
    std::vector<char16_t> units;
    bool ok;
    std::string bytes;
};
// Both ends belong to the block, so loops over it run with <= last.
struct Block {
    char16_t first;
    char16_t last;
    const char* name;
};

#include "text_expectations.inc"

namespace su = mirel2d::StringUtils;

// Writes bytes as hex pairs for failure messages, so 0xE4 becomes "e4 ". The loop variable is
// unsigned because a signed char of 0xE4 would be negative and index outside the digit string.
std::string Hex(const std::string& bytes) {
    std::string out;
    for (const unsigned char byte : bytes) {
        out += "0123456789abcdef"[byte >> 4];
        out += "0123456789abcdef"[byte & 15];
        out += ' ';
    }
    return out;
}

TEST(MirelStringUtilsTest, Utf8ConvertsAsPythonsStrictCodec) {
    for (const Utf8Case& c : kUtf8Cases) {
        SCOPED_TRACE(Hex(c.bytes));
        // A preset text shows that a refused conversion leaves the output as it was instead of
        // clearing it or leaving half a result.
        std::u16string out = u"untouched";
        EXPECT_EQ(su::UTF8ToUTF16(c.bytes, out), c.ok);
        // A zero ends the text as a zero-terminated buffer does.
        std::u16string expected(c.units.begin(), c.units.end());
        // Assigning from c_str() drops everything from the first zero unit on, so units a, 0, b
        // expect just "a". The opposite direction below has no such cut and compares all bytes.
        expected = expected.c_str();
        EXPECT_EQ(out, c.ok ? expected : u"untouched");
    }
}

TEST(MirelStringUtilsTest, Utf16ConvertsAsPythonsStrictCodec) {
    for (const Utf16Case& c : kUtf16Cases) {
        SCOPED_TRACE(testing::PrintToString(c.units));
        std::string out = "untouched";
        EXPECT_EQ(su::UTF16ToUTF8(std::u16string(c.units.begin(), c.units.end()), out), c.ok);
        EXPECT_EQ(out, c.ok ? c.bytes : "untouched");
    }
}

TEST(MirelStringUtilsTest, CharacterCountsStopAtTheFirstBadSequence) {
    // A sequence cut short at the end is not counted, so "ab" and two bytes of a three-byte
    // character give 2. C0 80 is an overlong form of zero and stops the count at 1, though a valid
    // z follows. A four-byte character counts once, not as its two UTF-16 units, which with the
    // exclamation mark makes 2.
    const struct {
        std::string text;
        int count;
    } cases[] = {
        {"", 0},           {"ab", 2},
        {"ab\xe4\xb8", 2}, {"\xe4\xb8\xad\xe6\x96\x87", 2},
        {"a\xc0\x80z", 1}, {"\xf0\x9f\x98\x80!", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(su::getCharacterCountInUTF8String(c.text), c.count) << Hex(c.text);
    }
}

TEST(MirelStringUtilsTest, SpacesAreTheWhiteSpaceOfTheUnicodeData) {
    const std::vector<char16_t> spaces(std::begin(kWhiteSpace), std::end(kWhiteSpace));
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const bool listed = std::find(spaces.begin(), spaces.end(), static_cast<char16_t>(code)) != spaces.end();
        ASSERT_EQ(su::isUnicodeSpace(static_cast<char16_t>(code)), listed) << std::hex << code;
    }
}

// Every CJK range is a run of whole blocks of Blocks.txt, but for the cut inside the unified
// ideographs; nothing outside the blocks counts.
TEST(MirelStringUtilsTest, CjkRangesAreWholeBlocksButForTheCutAt9FC0) {
    // Marks the codes that belong to some block, so that the second loop can check the gaps
    // between blocks on their own.
    std::vector<bool> inBlock(0x10000, false);
    std::vector<std::string> cjkBlocks;
    for (const Block& block : kBlocks) {
        SCOPED_TRACE(block.name);
        // The answer for a block's first character is the answer expected for the whole block.
        // That proves only that blocks are not split; which blocks count is settled by the list of
        // names at the end.
        const bool first = su::isCJKUnicode(block.first);
        for (uint32_t code = block.first; code <= block.last; ++code) {
            inBlock[code] = true;
            // In the block from 0x4E00, 0x9FBF still counts and 0x9FC0 no longer does, although
            // both lie inside it.
            const bool expected = block.first == 0x4E00 ? code < 0x9FC0 : first;
            ASSERT_EQ(su::isCJKUnicode(static_cast<char16_t>(code)), expected) << std::hex << code;
        }
        if (first) {
            cjkBlocks.push_back(block.name);
        }
    }
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        if (!inBlock[code]) {
            ASSERT_FALSE(su::isCJKUnicode(static_cast<char16_t>(code))) << std::hex << code;
        }
    }
    EXPECT_TRUE(su::isCJKUnicode(0x3042));
    EXPECT_FALSE(su::isCJKUnicode(0x0041));
    // The order matters as well: names were collected in the order of kBlocks. A block added to or
    // dropped from isCJKUnicode passes the loops above and shows up only here.
    EXPECT_EQ(cjkBlocks, (std::vector<std::string>{"CJK Radicals Supplement",
                                                   "Kangxi Radicals",
                                                   "Ideographic Description Characters",
                                                   "CJK Symbols and Punctuation",
                                                   "Hiragana",
                                                   "Katakana",
                                                   "Bopomofo",
                                                   "Hangul Compatibility Jamo",
                                                   "Kanbun",
                                                   "Bopomofo Extended",
                                                   "CJK Strokes",
                                                   "Katakana Phonetic Extensions",
                                                   "Enclosed CJK Letters and Months",
                                                   "CJK Compatibility",
                                                   "CJK Unified Ideographs Extension A",
                                                   "Yijing Hexagram Symbols",
                                                   "CJK Unified Ideographs",
                                                   "Hangul Syllables",
                                                   "CJK Compatibility Ideographs",
                                                   "CJK Compatibility Forms"}));
}

TEST(MirelStringUtilsTest, TrimsAndLastOtherCharacters) {
    // 0x3000 is the ideographic space, so the trailing run mixes a wide and an ASCII space and
    // both must go.
    std::vector<char16_t> text = {u'a', 0x3000, u' '};
    su::trimUTF16Vector(text);
    EXPECT_EQ(text, std::vector<char16_t>{u'a'});
    std::vector<char16_t> inner = {u' ', u'a', u'b'};
    su::trimUTF16Vector(inner);
    EXPECT_EQ(inner.size(), 3u) << "only the trailing run goes";
    std::vector<char16_t> blank = {u' ', u'\t'};
    su::trimUTF16Vector(blank);
    EXPECT_TRUE(blank.empty());

    // The result is an index, with -1 both for an empty list and for one holding nothing but the
    // given character. In a, x, b, x, x the last other character is b at index 2; the x before it
    // does not matter.
    EXPECT_EQ(su::getIndexOfLastNotChar16({}, u'x'), -1);
    EXPECT_EQ(su::getIndexOfLastNotChar16({u'x', u'x'}, u'x'), -1);
    EXPECT_EQ(su::getIndexOfLastNotChar16({u'a', u'x', u'b', u'x', u'x'}, u'x'), 2);
}

TEST(MirelStringUtilsTest, FormatsAndCutsAtTheBuffer) {
    EXPECT_EQ(su::format("%s-%03d", "a", 7), "a-007");
    const std::string longText(200000, 'z');
    // The result stops at 102399 characters and the rest of the 200000 is dropped without an
    // error, so callers cannot count on long texts arriving whole.
    EXPECT_EQ(su::format("%s", longText.c_str()).size(), 102399u);
}

// initWithFormatAndValist takes a va_list, which only a variadic function can make, hence this
// wrapper. The list must be closed with va_end before returning.
std::string FromList(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    mirel2d::__String text;
    EXPECT_TRUE(text.initWithFormatAndValist(format, arguments));
    va_end(arguments);
    return text.getString();
}

TEST(MirelStringUtilsTest, StringObjectsCompareCloneAndFormat) {
    // Has to exist before the objects are destroyed, since the last check counts the lines their
    // destruction logs.
    zubo::testing::CapturedMirelLog log;
    mirel2d::__String* text = mirel2d::__String::create("abc");
    EXPECT_EQ(text->compare("abc"), 0);
    EXPECT_LT(text->compare("abd"), 0);
    EXPECT_GT(text->compare("ab"), 0);
    mirel2d::__String* copy = text->clone();
    EXPECT_NE(copy, text);
    EXPECT_TRUE(copy->isEqual(text));
    EXPECT_FALSE(copy->isEqual(mirel2d::__String::create("abd")));
    EXPECT_EQ(FromList("%d:%s", 4, "x"), "4:x");
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    // Clearing the pool must destroy at least three objects: "abc", its clone and "abd". The text
    // inside FromList is destroyed too, so the count is a lower bound. After the clear, text and
    // copy point to destroyed objects and must not be used.
    EXPECT_GE(log.Count("deallocing __String: "), 3u);
}

TEST(MirelStringUtilsTest, AStringObjectCallsTheVisitorsOperationForTextsWithItself) {
    // Keeps the address beside the text, so the test can tell the object itself from an equal
    // copy. The address stays valid because the visited text outlives the checks.
    struct Recording final : mirel2d::DataVisitor {
        void visit(const mirel2d::__String& text) override { seen.push_back({&text, text.getString()}); }
        std::vector<std::pair<const mirel2d::__String*, std::string>> seen;
    } visitor;
    const mirel2d::__String text("seen once");
    text.acceptVisitor(visitor);
    ASSERT_EQ(visitor.seen.size(), 1u);
    EXPECT_EQ(visitor.seen[0].first, &text);
    EXPECT_EQ(visitor.seen[0].second, "seen once");
    // The base visitor has no override for texts here, so this call shows that its own operation
    // can be run as it is.
    mirel2d::DataVisitor quiet;
    text.acceptVisitor(quiet);
}

}  // namespace
