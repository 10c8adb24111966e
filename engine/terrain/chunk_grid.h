#pragma once

#include <cstdint>
#include <vector>

namespace zubo::terrain {

// The full-resolution triangle list of a grid of b x b cells, 16-bit indices, quads row by row: a cell
// whose column and row have the same parity is split along a-d, the others along b-c. With holes, every
// cell that is not a hole is split (a, b, c), (b, d, c) and holes are left out.
class HoleMap;
void BuildGridIndices(int32_t b, const HoleMap* holes, std::vector<uint16_t>& out);

// 64 rows of 64 bits, two words a row, the low word holding columns 0 to 31.
class HoleMap {
public:
    static constexpr int32_t kSide = 64;
    static constexpr int32_t kWords = 2 * kSide;

    bool IsHole(int32_t col, int32_t row) const {
        if (col < 0 || row < 0 || col >= kSide || row >= kSide)
            return false;
        return (words[2 * row + (col >= 32 ? 1 : 0)] >> (col % 32) & 1u) != 0;
    }
    uint32_t words[kWords] = {};
};

}  // namespace zubo::terrain
