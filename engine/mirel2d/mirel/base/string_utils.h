#pragma once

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
bool isCJKUnicode(char16_t code);
bool isUnicodeSpace(char16_t code);

// Drops the trailing run of spaces.
void trimUTF16Vector(std::vector<char16_t>& text);
// The index of the last element other than c; -1 when there is none.
int getIndexOfLastNotChar16(const std::vector<char16_t>& text, char16_t c);

// printf-style text cut to 102,399 bytes; empty when the scratch buffer cannot be had.
inline constexpr auto& format = formatText;

}  // namespace mirel2d::StringUtils
