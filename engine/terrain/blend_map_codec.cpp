/*
 * Packs a square blend image into per-block records and unpacks it again. Both directions walk the
 * blocks in the same order, and no record stores its position or length, so the decoder relies on
 * that order and on the same b and m.
 */
#include "engine/terrain/blend_map_codec.h"

#include <algorithm>

namespace zubo::terrain {

size_t MaxEncodedBlendMapSize(int32_t b, int32_t m) {
    // The worst case is every block stored raw: b = 2 and m = 4 give (16 + 1) * 4 = 68 bytes. A
    // uniform block's two bytes never exceed this for m of at least 1.
    return static_cast<size_t>(m * m + 1) * static_cast<size_t>(b * b);
}

void EncodeBlendMap(std::span<const uint8_t> image, int32_t b, int32_t m, std::vector<uint8_t>& out) {
    out.clear();
    const auto side = static_cast<size_t>(b * m);
    std::vector<uint8_t> block(static_cast<size_t>(m * m));
    for (int32_t blockRow = 0; blockRow < b; ++blockRow) {
        for (int32_t blockCol = 0; blockCol < b; ++blockCol) {
            for (int32_t r = 0; r < m; ++r) {
                // Offset of the block's row r in the image: with b = 2, m = 4, block (1, 1) and r
                // = 2 it is (4 + 2) * 8 + 4 = 52.
                const size_t from = static_cast<size_t>(blockRow * m + r) * side + static_cast<size_t>(blockCol * m);
                std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(from), m,
                            block.begin() + static_cast<std::ptrdiff_t>(r * m));
            }
            const bool uniform = std::all_of(block.begin(), block.end(), [&](uint8_t v) { return v == block[0]; });
            if (uniform) {
                out.push_back(0x00);
                out.push_back(block[0]);
            } else {
                out.push_back(0x01);
                out.insert(out.end(), block.begin(), block.end());
            }
        }
    }
}

bool DecodeBlendMap(std::span<const uint8_t> encoded, int32_t b, int32_t m, std::vector<uint8_t>& image) {
    const auto side = static_cast<size_t>(b * m);
    // Sized and zeroed first, so after a failed decode the image holds the blocks read so far and
    // zeros elsewhere.
    image.assign(side * side, 0);
    const auto blockBytes = static_cast<size_t>(m * m);
    size_t at = 0;
    for (int32_t blockRow = 0; blockRow < b; ++blockRow) {
        for (int32_t blockCol = 0; blockCol < b; ++blockCol) {
            if (at >= encoded.size())
                return false;
            const uint8_t kind = encoded[at++];
            const bool uniform = kind == 0x00;
            if (!uniform && kind != 0x01)
                return false;
            const size_t need = uniform ? 1 : blockBytes;
            // at is at most the size here, so the subtraction cannot wrap, as at + need could.
            if (encoded.size() - at < need)
                return false;
            for (int32_t r = 0; r < m; ++r) {
                uint8_t* row =
                    image.data() + static_cast<size_t>(blockRow * m + r) * side + static_cast<size_t>(blockCol * m);
                if (uniform)
                    std::fill_n(row, m, encoded[at]);
                else
                    std::copy_n(encoded.data() + at + static_cast<size_t>(r * m), m, row);
            }
            at += need;
        }
    }
    // Bytes left over after the last block also make the decode fail.
    return at == encoded.size();
}

}  // namespace zubo::terrain
