/*
 * Turns a block's column and row into its byte offset in a page copy, counted row by row or in
 * Morton order.
 */
#include "engine/mirel2d/mirel/merged_sprites/page_blocks.h"

namespace mirel2d {

bool isMortonOrderedFormat(unsigned compressedIndex) { return compressedIndex >= 7 && compressedIndex <= 10; }

uint64_t mortonBlockIndex(uint32_t i, uint32_t j) {
    uint64_t index = 0;
    for (unsigned bit = 0; bit < 32; ++bit) {
        // Column 3, row 1 gives 2 + 8 from i and 1 from j: index 11.
        index |= uint64_t{(j >> bit) & 1u} << (2 * bit);
        index |= uint64_t{(i >> bit) & 1u} << (2 * bit + 1);
    }
    return index;
}

size_t PageBlockGrid::offsetOf(uint32_t column, uint32_t row) const {
    const uint64_t index = morton ? mortonBlockIndex(column, row) : uint64_t{row} * blocksPerRow + column;
    return static_cast<size_t>(index * blockBytes);
}

}  // namespace mirel2d
