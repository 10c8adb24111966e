#pragma once

#include <cstddef>
#include <cstdint>

// The packed XML container, little-endian:
//   magic "ZXML" (never compared on reading), u32 plain size (bytes of the XML text),
//   u32 packed size (bytes of the zlib stream that follows), the zlib stream of the text.
namespace zubo::render::zxml {

inline constexpr uint8_t kMagic[4] = {'Z', 'X', 'M', 'L'};
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kPlainSizeOffset = 4;
inline constexpr size_t kPackedSizeOffset = 8;
// Deflate never expands a stream by more than this (one 258-byte match per two bits), so a
// larger plain size cannot come from the packed bytes.
inline constexpr uint64_t kLargestInflateRatio = 1032;

}  // namespace zubo::render::zxml
