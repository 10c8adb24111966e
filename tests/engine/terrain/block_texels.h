#pragma once

#include <cstdint>
#include <vector>

namespace zubo::terrain::testing {

// RGBA texels, top row first, in blocks of 16 in colours flat_block_reference.py can tell apart.
inline std::vector<uint8_t> BlockTexels(int side) {
    std::vector<uint8_t> texels(size_t{4} * side * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* texel = &texels[size_t{4} * (y * side + x)];
            texel[0] = static_cast<uint8_t>(60 + 60 * (x / 16));
            texel[1] = static_cast<uint8_t>(60 + 60 * (y / 16));
            texel[2] = static_cast<uint8_t>((x / 16 + y / 16) % 2 == 0 ? 220 : 40);
            texel[3] = 255;
        }
    }
    return texels;
}

}  // namespace zubo::terrain::testing
