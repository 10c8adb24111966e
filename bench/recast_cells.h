// A Recast compact heightfield over a square of cells, one flat span on each open cell: the peer
// field the battle benchmarks build from their own cells.
#pragma once

#include <cstdint>
#include <recastnavigation/Recast.h>
#include <vector>

namespace zubo::bench {

// Open cells are the zero entries of `blocked` (row-major, side x side); the caller frees the field.
inline rcCompactHeightfield* BuildCellField(rcContext& context, int32_t side, float cellSize,
                                            const std::vector<uint8_t>& blocked) {
    const float low[3] = {0.0f, 0.0f, 0.0f};
    const float high[3] = {side * cellSize, 10.0f, side * cellSize};
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&context, *solid, side, side, low, high, cellSize, 1.0f);
    for (int32_t row = 0; row < side; ++row) {
        for (int32_t column = 0; column < side; ++column) {
            if (blocked[static_cast<size_t>(row) * side + column] == 0) {
                rcAddSpan(&context, *solid, column, row, 0, 1, RC_WALKABLE_AREA, 1);
            }
        }
    }
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&context, 2, 1, *solid, *compact);
    rcFreeHeightField(solid);
    return compact;
}

}  // namespace zubo::bench
