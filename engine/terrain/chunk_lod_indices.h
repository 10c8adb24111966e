#pragma once

#include <cstdint>
#include <vector>

#include "engine/terrain/chunk_grid.h"

namespace zubo::terrain {

// The levels a chunk is drawn at: its own (quads per side, b at full detail, halved per coarser level)
// and each side's, side 0 facing (x, y - 1), 1 facing (x + 1, y), 2 facing (x, y + 1), 3 facing (x - 1, y).
struct LevelRecord {
    int32_t own = 0;
    int32_t sides[4] = {};
    bool operator==(const LevelRecord&) const = default;
};

// The own level for a viewer d away from the chunk's centre: b halved once per threshold not above d.
// A chunk with holes keeps b; a forced shift above 0 fixes max(4, b >> shift). Never below 1, however
// small b is.
int32_t ChooseLevel(int32_t b, float distance, const float* thresholds, int32_t count, bool holes, int32_t forcedShift);

// A side takes the coarser detail of the two (the larger level) when the neighbour is loaded.
LevelRecord StitchLevels(int32_t own, const int32_t* neighbourLevels[4], bool holes);

// The chunk's 16-bit triangle list at the record's levels, indices offset by base: the interior at the own
// level, then each side plain or stitched to a finer neighbour with fans. Returns the triangles emitted.
uint32_t BuildLodIndices(int32_t b, const LevelRecord& record, uint32_t base, std::vector<uint16_t>& out);
// With holes: every cell that is not a hole, (a, a+1, c), (a+1, d, c).
uint32_t BuildHoleIndices(int32_t b, const HoleMap& holes, uint32_t base, std::vector<uint16_t>& out);

// A merged chunk's list keeps 2 b^2 triangles, so that consecutive slots join one draw: the list is filled
// up with zero indices and the filler triangles counted. Returns 2 b^2.
uint32_t PadMergedIndices(int32_t b, std::vector<uint16_t>& list, uint32_t& fillers);

}  // namespace zubo::terrain
