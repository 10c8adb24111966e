#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

// Coarse labels: blocked cells read 0x7fff (0xffff under a hard wall), regions enclosed by hard
// walls only carry bit 15, the others are below 0x7fff.
inline constexpr uint16_t kBlockedLabel = 0x7fff;
inline constexpr uint16_t kWallLabel = 0xffff;
inline constexpr uint16_t kIsolatedLabelBit = 0x8000;
// Fine region ids and predecessor entries.
inline constexpr uint16_t kNoFineRegion = 0xffff;
inline constexpr uint16_t kNoRoute = 0xffff;

// Blocked labels are compatible with every label, connected regions with one another.
inline bool IsBlockedLabel(uint16_t label) { return (label & 0x7fff) == kBlockedLabel; }
inline bool CoarseLabelsCompatible(uint16_t a, uint16_t b) {
    return a == b || (a < kIsolatedLabelBit && b < kIsolatedLabelBit) || IsBlockedLabel(a) || IsBlockedLabel(b);
}

// One fine region: its cells, a point deep inside it and its neighbours along its contour (0 for
// a wall or the outside).
struct RegionRecord {
    uint16_t id = 0;
    int32_t cellCount = 0;
    Vector2 centre{0.0f, 0.0f};
    std::vector<int32_t> connections;
};

// Distances between region centres, in single precision as every peer computes them.
inline float RegionCentreDistance(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// What the region builds read of the tile grid: one layer's cell bytes and where cells lie.
struct RegionGrid {
    std::span<const uint8_t> cells;
    int32_t width = 0;
    int32_t height = 0;
    float cellSize = 0.0f;
    Vector2 innerMinimum{0.0f, 0.0f};

    Vector2 CellCenter(int32_t index) const {
        return {static_cast<float>(index % width) * cellSize + innerMinimum.x,
                static_cast<float>(index / width) * cellSize + innerMinimum.y};
    }
};

class RouteRowCache;

// The tile grid's two partitions of its walkable cells. Grids made as copies share one.
struct RegionData {
    RegionData();
    std::vector<uint16_t> coarse;  // a label a cell
    uint16_t mainRegion = 0;       // the coarse label of the largest region
    std::vector<RegionRecord> records;
    std::vector<uint16_t> fine;      // a fine region id a cell, 0 for none
    std::vector<uint16_t> distance;  // each cell's chamfer distance to its fine region's edge
    // The route table, records x records, row-major (row a holds, for each region b, the region
    // before b on the shortest route from a; kNoRoute where none): a full-form block's, or the
    // computed one while it costs at most kRouteTableCellFactor entries a cell. Larger computed
    // partitions leave it empty and find a row from the connections when a route is asked for.
    std::vector<uint16_t> predecessors;
    uint32_t regionCount = 0;  // the next unused fine region id

    uint32_t RecordCount() const { return static_cast<uint32_t>(records.size()); }
    // Entry (row, region) of the route table.
    uint16_t Predecessor(uint16_t row, uint16_t region) const;
    // A whole row of it, as saved.
    std::vector<uint16_t> RouteRow(uint16_t row) const;
    // Summed distances from a's centre to the centres along the route from a to b; the largest
    // float where no route is known (also from a region to itself).
    float RouteLength(uint16_t from, uint16_t to) const;
    // The centres of the regions toward `to` once the summed distance passes the limit.
    void Corridor(uint16_t from, uint16_t to, float limit, std::vector<Vector2>& out) const;
    // Routes for computed records: the whole table when it is small, else rows on demand.
    void PrepareRoutes(uint64_t cellCount);

private:
    // Rows found from the connections for a partition without a table; shared by copies.
    std::shared_ptr<RouteRowCache> rowCache;
};

// The computed table's size in entries may reach this many times the cells.
inline constexpr uint64_t kRouteTableCellFactor = 4;

// A saved block holds the whole route table, two bytes for each pair of regions: past this size
// (5,792 regions) saving is refused before a row is found, as a small map of many tiny regions
// would otherwise cost its table's size in time, memory and disk.
inline constexpr uint64_t kMaxSavedRouteTableBytes = uint64_t{64} << 20;

// One row of the route table found from the records' connections: the shortest routes by the
// distances between centres, a region reached over several equal routes keeping the first
// found (regions taken in order of distance, then of id).
std::vector<uint16_t> ShortestRouteRow(const std::vector<RegionRecord>& records, uint16_t from);

// Labels the coarse regions of the cells (a byte above 31 blocks) and answers the main region id.
// The outer ring must be blocked.
uint16_t LabelCoarseRegions(std::span<const uint8_t> cells, int32_t width, int32_t height,
                            std::vector<uint16_t>& labels);

// The blurred clearance of the open cells (bytes of 0) and the largest unblurred value.
uint16_t ComputeClearance(const RegionGrid& grid, std::vector<uint16_t>& blurred);
// The watershed partition grown from the blurred clearance; answers the next unused id.
uint32_t GrowFineRegions(const RegionGrid& grid, std::span<const uint16_t> blurred, uint16_t maxClearance,
                         std::vector<uint16_t>& regions);
// From the fine region map and region count: records, centres (the distance map becomes the
// distance to each region's edge) and the routes.
void BuildRegionRecords(const RegionGrid& grid, RegionData& data);
// All of the fine partition on the grid's cells.
void ComputeFineRegions(const RegionGrid& grid, RegionData& data);

// The region data block: the full form (as written) or the short form (region count and fine
// map, the rest computed). A block that does not fit the grid is refused with a log line.
bool LoadRegionBlock(const RegionGrid& grid, std::span<const uint8_t> block, RegionData& data);
uint64_t RegionBlockSize(const RegionData& data);
// Writes the full form; answers the bytes written, or 0 (writing nothing) when the buffer is short.
uint64_t SaveRegionBlock(const RegionData& data, std::span<uint8_t> buffer);

}  // namespace zubo::game
