#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::testing {

inline constexpr float kQueryNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kQueryInfinity = std::numeric_limits<float>::infinity();

// The query tests' grid: 20 x 16 cells of 10 units from (0, 0), so cell (c, r) has its centre at
// (10c + 5, 10r + 5).
inline constexpr int32_t kQueryWidth = 20;
inline constexpr int32_t kQueryHeight = 16;

inline Vector2 QueryCentre(int32_t column, int32_t row) { return {column * 10.0f + 5.0f, row * 10.0f + 5.0f}; }

inline std::vector<uint8_t> OpenQueryTiles() { return std::vector<uint8_t>(kQueryWidth * kQueryHeight, 0); }

// Every cell of the box (c0..c1, r0..r1) set to byte.
inline void FillQueryTiles(std::vector<uint8_t>& tiles, int32_t c0, int32_t r0, int32_t c1, int32_t r1, uint8_t byte) {
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            tiles[row * kQueryWidth + column] = byte;
        }
    }
}

}  // namespace zubo::testing
