#pragma once

#include <cstddef>
#include <cstdint>

namespace mirel2d {

// The block grid of a block-compressed page.
struct PageBlockGrid {
    uint32_t blocksPerRow = 0;
    uint32_t blockRows = 0;
    uint32_t blockBytes = 0;
    // The 2- and 4-bit PVRTC formats address their blocks in Morton order.
    bool morton = false;

    // The byte offset of block (column, row).
    size_t offsetOf(uint32_t column, uint32_t row) const;
};

// Whether the compressed-format index is one of the four PVRTC version 1 kinds.
bool isMortonOrderedFormat(unsigned compressedIndex);

// j's bits in the even positions, i's in the odd ones.
uint64_t mortonBlockIndex(uint32_t i, uint32_t j);

}  // namespace mirel2d
