/*
 * Two endpoint bytes give a table of eight values, and the other six bytes hold sixteen 3-bit
 * indices that pick from it.
 */
#include "engine/zbimage/three_dc_decoder.h"

namespace zubo::image {

void Decode3DCBlock(uint8_t out[16], const uint8_t block[8]) {
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    uint8_t table[8] = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
    // Equal endpoints come here too; a0 = 10 and a1 = 20 give 12, 14, 16 and 18 between them.
    if (a0 <= a1) {
        for (unsigned k = 0; k < 4; ++k) {
            table[2 + k] = static_cast<uint8_t>(((4 - k) * a0 + (k + 1) * a1 + 2) / 5);
        }
        table[6] = 0;
        table[7] = 255;
    } else {
        for (unsigned k = 0; k < 6; ++k) {
            table[2 + k] = static_cast<uint8_t>(((6 - k) * a0 + (k + 1) * a1 + 3) / 7);
        }
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i) {
        indices |= uint64_t{block[2 + i]} << (8 * i);
    }
    // Lowest bits first: value 5 takes bits 15 to 17, which straddle block[3] and block[4].
    for (int i = 0; i < 16; ++i) {
        out[i] = table[(indices >> (3 * i)) & 7];
    }
}

}  // namespace zubo::image
