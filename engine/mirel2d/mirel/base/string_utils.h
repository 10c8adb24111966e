#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/text_utils.h"

// The toolkit's text works in UTF-8 and in UTF-16 code units (labels lay out UTF-16, atlases key
// letters by code unit). Conversions are strict: ill-formed input fails whole and changes nothing.
namespace mirel2d::StringUtils {

// An empty input gives an empty output and true; a failure leaves the output untouched.
bool UTF8ToUTF16(const std::string& utf8, std::u16string& utf16);
bool UTF16ToUTF8(const std::u16string& utf16, std::string& utf8);

// Characters from the start while each sequence is complete and well formed.
int getCharacterCountInUTF8String(const std::string& utf8);

// The ranges line breaking treats as CJK letters, and the White_Space characters of the BMP.
// Inline: wrapping asks both of every letter.
inline bool isCJKUnicode(char16_t code) {
    return (code >= 0x4E00 && code < 0x9FC0) || (code >= 0x2E80 && code < 0x2FE0) ||
           (code >= 0x2FF0 && code < 0x3100) || (code >= 0x3100 && code < 0x31C0) ||
           (code >= 0xAC00 && code < 0xD7B0) || (code >= 0xF900 && code < 0xFB00) ||
           (code >= 0xFE30 && code < 0xFE50) || (code >= 0x31C0 && code < 0x4E00);
}

inline bool isUnicodeSpace(char16_t code) {
    return (code >= 0x0009 && code <= 0x000D) || code == 0x0020 || code == 0x0085 || code == 0x00A0 || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F || code == 0x205F ||
           code == 0x3000;
}

// The length of text without its trailing run of spaces.
inline size_t trimmedUTF16Length(std::span<const char16_t> text) {
    size_t size = text.size();
    while (size > 0 && isUnicodeSpace(text[size - 1])) {
        --size;
    }
    return size;
}
// The index of the last element other than c; -1 when there is none.
inline ptrdiff_t lastIndexNotChar16(std::span<const char16_t> text, char16_t c) {
    for (size_t index = text.size(); index > 0; --index) {
        if (text[index - 1] != c) {
            return static_cast<ptrdiff_t>(index - 1);
        }
    }
    return -1;
}
// Drops the trailing run of spaces.
void trimUTF16Vector(std::vector<char16_t>& text);
// The index of the last element other than c; -1 when there is none.
int getIndexOfLastNotChar16(const std::vector<char16_t>& text, char16_t c);

// printf-style text cut to 102,399 bytes; empty when the scratch buffer cannot be had.
inline constexpr auto& format = formatText;

}  // namespace mirel2d::StringUtils
