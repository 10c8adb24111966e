/*
 * Pins two text rules: a byte limit is lowered to the last whole character of the encoding, and
 * encoded bytes become UTF-16 code units. The first test runs a table of texts through
 * CutAtCharacter, the second feeds literal bytes to TextByteLength and ToCodeUnits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/text/text_encoding.h"
#include "engine/utils/encoding_converter.h"

namespace zubo::render {
namespace {

TEST(TextEncodingTest, ACutNeverFallsInsideACharacterOfTheEncoding) {
    using namespace std::string_literals;
    // The texts are std::string values built with the s suffix, which keeps the zero bytes of the
    // wide encodings; a plain char pointer would end at the first one.
    struct Case {
        const char* name;
        std::string text;
        size_t limit;
        int32_t encoding;
        size_t cut;
    };
    for (const Case& c : {
             Case{"utf-8 lead", "ab\xE4\xB8\xAD"s, 3, foundation::kEncodingUtf8, 2},
             Case{"utf-8 whole", "ab\xE4\xB8\xAD"s, 5, foundation::kEncodingUtf8, 5},
             Case{"ucs-2 odd", "a\0b\0c\0"s, 5, foundation::kEncodingUcs2Le, 4},
             // A surrogate pair (U+1F600) stays whole.
             Case{"utf-16 pair", "a\0\x3D\xD8\x00\xDE"s, 4, foundation::kEncodingUtf16Le, 2},
             Case{"utf-32", "a\0\0\0b\0\0\0"s, 6, foundation::kEncodingUtf32Le, 4},
             // GBK: 0xD6D0 is one character, 'a' one byte.
             Case{"gbk", "a\xD6\xD0\xD6\xD0"s, 4, foundation::kEncodingGbk, 3},
             Case{"gbk inside the second", "\xD6\xD0\xD6\xD0"s, 3, foundation::kEncodingGbk, 2},
             Case{"ascii", "abcdef"s, 4, foundation::kEncodingAscii, 4},
         }) {
        EXPECT_EQ(CutAtCharacter(c.text, c.limit, c.encoding), c.cut) << c.name;
    }
}

TEST(TextEncodingTest, TextsBecomeUtf16CodeUnitsAndWideTextsEndAtAZeroUnit) {
    EXPECT_EQ(ToCodeUnits("A\xE4\xB8\xAD", foundation::kEncodingUtf8), u"A中");
    EXPECT_EQ(ToCodeUnits("\xD6\xD0", foundation::kEncodingGbk), u"中");
    // Bytes 41 00 and 2D 4E are the units 0x0041 and 0x4E2D. The lone zero byte at offset 1 does
    // not end the text; the zero unit at offset 4 does, hence a length of 4.
    const char wide[] = "A\0\x2D\x4E\0\0";
    EXPECT_EQ(TextByteLength(wide, kFontEncoding), 4u);
    EXPECT_EQ(ToCodeUnits(std::string_view(wide, 4), kFontEncoding), u"A中");
    // What cannot be converted, and what follows, is left out.
    EXPECT_EQ(ToCodeUnits("ab\xFF"
                          "cd",
                          foundation::kEncodingUtf8),
              u"ab");
}

}  // namespace
}  // namespace zubo::render
