#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zubo::terrain {

// The chunk files' blend maps: a (b*m) x (b*m) byte image cut into m x m blocks, block row by block
// row; a block of one value is 0x00 and the value, any other 0x01 and its m*m bytes, top row first.
// The encoding is at most (m*m + 1) * b*b bytes.
size_t MaxEncodedBlendMapSize(int32_t b, int32_t m);
void EncodeBlendMap(std::span<const uint8_t> image, int32_t b, int32_t m, std::vector<uint8_t>& out);
// False when the bytes are not exactly the encoding of one image.
bool DecodeBlendMap(std::span<const uint8_t> encoded, int32_t b, int32_t m, std::vector<uint8_t>& image);

}  // namespace zubo::terrain
