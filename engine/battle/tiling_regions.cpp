/*
 * Connects the tile grid with its region labels, which mark the parts of the map that hang
 * together. The labels are either computed from the current cells, coarse first and then fine, or
 * loaded from a saved block. Position queries turn a point into a cell and look up its label;
 * reachability is then a label comparison, and route lengths and corridors run over the fine
 * regions.
 */
#include <cstdint>
#include <span>
#include <vector>

#include "engine/battle/region_data.h"
#include "engine/battle/tiling.h"

namespace zubo::game {

RegionGrid Tiling::CurrentRegionGrid() const {
    return {{cells, static_cast<size_t>(layers.Stride())}, width, height, cellSize, {innerMinX, innerMinY}};
}

void Tiling::ComputeRegions() {
    ComputeCoarseRegions();
    ComputeFineRegions();
}

void Tiling::ComputeCoarseRegions() {
    regions->mainRegion = LabelCoarseRegions(CurrentRegionGrid().cells, width, height, regions->coarse);
}

void Tiling::ComputeFineRegions() { game::ComputeFineRegions(CurrentRegionGrid(), *regions); }

// Decodes into a local first, so a rejected block leaves no partly read data in regions; the
// labels are then computed from the cells instead.
void Tiling::LoadRegionData(std::span<const uint8_t> block) {
    RegionData loaded;
    if (LoadRegionBlock(CurrentRegionGrid(), block, loaded)) {
        *regions = std::move(loaded);
    } else {
        ComputeRegions();
    }
}

uint64_t Tiling::SaveRegionData(std::span<uint8_t> buffer) const { return SaveRegionBlock(*regions, buffer); }

uint64_t Tiling::RegionDataSize() const { return RegionBlockSize(*regions); }

uint16_t Tiling::CoarseRegionAt(const Vector2& position) const {
    const Cell cell = CellOf(position);
    return IsInGrid(cell.column, cell.row) ? CoarseRegionOfCell(cell.index) : kWallLabel;
}

uint16_t Tiling::FineRegionAt(const Vector2& position) const {
    const Cell cell = CellOf(position);
    // The size check also covers labels that do not exist yet: with an empty fine vector, each
    // position gets kNoFineRegion.
    if (!IsInGrid(cell.column, cell.row) || static_cast<size_t>(cell.index) >= regions->fine.size()) {
        return kNoFineRegion;
    }
    return regions->fine[cell.index];
}

bool Tiling::IsNotReachable(const Vector2& a, const Vector2& b) const {
    if (!IsInsideInner(a) || !IsInsideInner(b)) {
        return true;
    }
    return !CoarseLabelsCompatible(CoarseRegionAt(a), CoarseRegionAt(b));
}

// The test is not symmetric. Inside the inner area, a start with a blocked label gives false
// whatever b holds, while a free start and a blocked target give true, so swapping the arguments
// can change the answer.
bool Tiling::IsNotWalkable(const Vector2& a, const Vector2& b) const {
    if (!IsInsideInner(a) || !IsInsideInner(b)) {
        return true;
    }
    const uint16_t label = CoarseRegionAt(a);
    return !IsBlockedLabel(label) && label != CoarseRegionAt(b);
}

bool Tiling::IsNotReachableCell(int32_t a, int32_t b) const {
    return !CoarseLabelsCompatible(CoarseRegionOfCell(a), CoarseRegionOfCell(b));
}

bool Tiling::IsOtherCoarseRegion(int32_t a, int32_t b) const {
    const uint16_t label = CoarseRegionOfCell(a);
    return !IsBlockedLabel(label) && label != CoarseRegionOfCell(b);
}

float Tiling::RegionPathLength(const Vector2& a, const Vector2& b) const {
    if (regions->fine.empty() || regions->records.empty()) {
        return 0.0f;
    }
    return regions->RouteLength(FineRegionAt(a), FineRegionAt(b));
}

void Tiling::RegionCorridor(const Vector2& from, const Vector2& to, float limit, std::vector<Vector2>& out) const {
    regions->Corridor(FineRegionAt(from), FineRegionAt(to), limit, out);
}

}  // namespace zubo::game
