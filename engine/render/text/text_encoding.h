#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zubo::render {

// The fonts' own encoding: UTF-16 code units, taken unchanged.
inline constexpr int32_t kFontEncoding = 5;

// The bytes of a zero-terminated text in the encoding: a text of 2- or 4-byte units ends at a zero unit.
size_t TextByteLength(const char* text, int32_t encoding);
// The bytes of such a text as a view; no text gives an empty one.
std::string_view TextBytes(const char* text, int32_t encoding);

// The text as UTF-16 code units; what cannot be converted, and all that follows it, is left out.
std::u16string ToCodeUnits(std::string_view text, int32_t encoding);

// The longest prefix of at most limit bytes that ends on a character boundary of the encoding.
size_t CutAtCharacter(std::string_view text, size_t limit, int32_t encoding);

}  // namespace zubo::render
