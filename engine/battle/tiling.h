#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/battle/grid_occupants.h"
#include "engine/battle/grid_search.h"
#include "engine/battle/map_base.h"
#include "engine/battle/map_header.h"
#include "engine/battle/region_data.h"
#include "engine/battle/tile_layers.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

class StateDigest;
struct NextPointWalks;

// Cell byte bits, the same in every layer. A cell blocks a walker when its byte AND the walker's
// mask is not zero.
inline constexpr uint8_t kCellBorder = 0x80;          // border ring or hard wall (map)
inline constexpr uint8_t kCellMapObstacle = 0x40;     // map
inline constexpr uint8_t kCellObstacleSecond = 0x20;  // circle and triangle stamps, second kind
inline constexpr uint8_t kCellObstacleFirst = 0x10;   // circle and triangle stamps, first kind
inline constexpr uint8_t kCellUnitGroup1 = 0x08;      // a unit of dynamic obstacle group 1
inline constexpr uint8_t kCellUnitGroup3 = 0x04;      // a unit of dynamic obstacle group 3
inline constexpr uint8_t kCellUnitGroup2 = 0x02;      // a unit of dynamic obstacle group 2
inline constexpr uint8_t kCellMapFlag = 0x01;         // map

// The battlefield's walkability map: one byte a cell, row-major, in several clearance layers
// (one per unit size), each with counters under its bits so that footprints and obstacles are
// stamped and unstamped incrementally. Every read and write works on the current layer; the
// stamping runs leave the last layer they touched current. Simulation thread only; the
// battlefield owns exactly one.
class Tiling : public MapBase {
public:
    struct Cell {
        int32_t column;
        int32_t row;
        int32_t index;  // row * width + column, wrapped; meaningful only inside the grid
    };

    // From a map: the tile bytes (width x height, row-major; bytes missing at the end read as
    // open ground) with the outer ring made border. A header whose width or height is not
    // positive, or whose cell count passes 2^31, gives a grid without cells. The regions load
    // from the map's region block when the header gives it a size, else they are computed (as
    // they are when the block does not fit).
    Tiling(const MapHeader& header, std::span<const uint8_t> tiles, std::span<const uint8_t> regionBlock,
           const IHeightMap* heights);
    // A map without region data.
    Tiling(const MapHeader& header, std::span<const uint8_t> tiles, const IHeightMap* heights)
        : Tiling(header, tiles, {}, heights) {}
    // A second battlefield's grid on the same map: the source's current layer bytes, footprint
    // bits included, with its counters starting at zero. It shares the source's regions (their
    // owner lives as long as either grid); heights must outlive it.
    Tiling(const MapHeader& header, const IHeightMap* heights, const Tiling& source);
    Tiling(const Tiling&) = delete;
    Tiling& operator=(const Tiling&) = delete;
    ~Tiling() override;

    // Layers.
    // 0 for small units and priority 0, else 1 + the position of the radius among the added
    // layers' radii (1 when it has no layer).
    int32_t RadiusClass(float radius, int32_t priority) const;
    // Adds the layer of a unit size unless it exists (priority 0 never adds one), stamping every
    // unit, building and gadget into it; the new layer stays current.
    void EnsureLayer(int32_t radius, int32_t priority, ILayerOccupants& occupants);
    bool SelectLayer(int32_t index);
    int32_t CurrentLayer() const { return currentLayer; }
    float CurrentLayerRadius() const { return currentRadius; }
    int32_t LayerCount() const { return layers.Count(); }
    float LayerRadius(int32_t layer) const { return layers[layer].radius; }
    const std::vector<int32_t>& LayerRadii() const { return layerRadii; }
    std::span<const uint8_t> LayerCells(int32_t layer) const;
    std::span<const uint8_t> LayerObstacleCounters(int32_t layer) const;
    std::span<const uint16_t> LayerUnitCounters(int32_t layer) const;

    // Footprints and obstacles.
    void AddUnitFootprint(const UnitFootprint& unit);
    void RemoveUnitFootprint(const UnitFootprint& unit);
    void StampUnit(const UnitFootprint& unit);
    void UnstampUnit(const UnitFootprint& unit);
    // secondKind false marks bit 0x10, true bit 0x20; radii below 2 mark nothing.
    void StampCircleAllLayers(const Vector2& centre, float radius, bool secondKind);
    void UnstampCircleAllLayers(const Vector2& centre, float radius, bool secondKind);
    // One layer, whatever the radius: cells within radius + 5.
    void StampCircle(int32_t layer, const Vector2& centre, float radius, bool secondKind);
    void UnstampCircle(int32_t layer, const Vector2& centre, float radius, bool secondKind);
    // firstKind true marks bit 0x10, false bit 0x20 (the opposite of the circles' flag). An
    // inverted triangle blocks every cell outside it.
    void StampTriangleAllLayers(const std::array<Vector2, 3>& corners, bool add, bool inverted, bool firstKind);
    void StampTriangle(const std::array<Vector2, 3>& corners, bool add, bool firstKind);

    // Regions. Relabels the coarse regions from the current layer, in place, so grids sharing
    // them see the new labels too.
    void ComputeCoarseRegions();
    // The fine regions of the current layer, with their records and routes.
    void ComputeFineRegions();
    // A block that does not fit the grid is refused with a log line and the regions are computed.
    void LoadRegionData(std::span<const uint8_t> block);
    // Writes the full form; answers the bytes written, or 0 when the buffer is too short.
    uint64_t SaveRegionData(std::span<uint8_t> buffer) const;
    uint64_t RegionDataSize() const;
    // Outside the grid a coarse label reads as a wall's and a fine region as none (0xffff).
    uint16_t CoarseRegionAt(const Vector2& position) const;
    uint16_t CoarseRegionOfCell(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= regions->coarse.size() || index >= width * height) {
            return kWallLabel;
        }
        return regions->coarse[index];
    }
    uint16_t FineRegionAt(const Vector2& position) const;
    // Points outside the inner bounds are never reachable.
    bool IsNotReachable(const Vector2& a, const Vector2& b) const;
    bool IsNotWalkable(const Vector2& a, const Vector2& b) const;
    bool IsNotReachableCell(int32_t a, int32_t b) const;
    bool IsOtherCoarseRegion(int32_t a, int32_t b) const;
    float RegionPathLength(const Vector2& a, const Vector2& b) const;
    void RegionCorridor(const Vector2& from, const Vector2& to, float limit, std::vector<Vector2>& out) const;
    const RegionData& Regions() const { return *regions; }

    // Cells.
    Cell CellOf(const Vector2& position) const;
    bool IsInGrid(int32_t column, int32_t row) const {
        return column >= 0 && column < width && row >= 0 && row < height;
    }
    Vector2 CellCenter(int32_t column, int32_t row) const {
        return {static_cast<float>(column) * cellSize + innerMinX, static_cast<float>(row) * cellSize + innerMinY};
    }
    Vector2 CellCenterOfIndex(int32_t index) const;
    // The centre's x, y and the height map's interpolated height there.
    std::array<float, 3> CellCenter3D(int32_t column, int32_t row) const;
    Vector2 SnapToCellCenter(const Vector2& position) const;
    // The current layer's byte, or 0x80 outside the bounds or the cells (NaN and infinite
    // positions are outside).
    uint8_t GetCellFlags(const Vector2& position) const;
    bool IsInsideInner(const Vector2& position) const;
    // "(column, row) 0x...... 0x...... 0x......": rows row + 1, row, row - 1, each packing the
    // bytes of columns column - 1 .. column + 1; neighbours outside the grid read 0x80.
    std::string DescribeCell(const Vector2& position) const override;
    uint64_t GetMemoryUsed() const override;

    // Lines and rays. A cell is free for a mask when its byte AND the mask is 0; cells outside the
    // grid read 0x80 and no walk reads past the grid.
    // The walk from `to` toward `from`: along a row or column the end cells are not tested, on
    // other lines `to`'s cell is. A line with an end outside the grid is not walkable.
    bool LineWalkable(const Vector2& from, const Vector2& to, uint8_t mask) const;
    // The Bresenham line between two cells, both tested; an index outside the grid is not walkable.
    bool LineWalkableCells(int32_t from, int32_t to, uint8_t mask) const;
    bool LineWalkableTiles(const Vector2& from, const Vector2& to, uint8_t mask) const;
    // The free cell of `from`'s coarse region nearest `to` on the segment: `to` itself when its
    // cell qualifies, else a cell centre.
    bool FirstFreeOnSegment(const Vector2& from, const Vector2& to, uint8_t mask, Vector2& out) const;
    // Where a walk from origin toward end stops; origin when it is never stopped or either point
    // lies outside the bounds.
    Vector2 RayMarch(const Vector2& origin, const Vector2& end, uint8_t mask, bool passSoft,
                     float maximumDistance) const;
    Vector2 RayCast(const Vector2& origin, float angle, uint8_t mask, float backOff, float maximumDistance) const;
    Vector2 RayCastPoint(const Vector2& origin, float angle, uint8_t mask) const;
    // The point, or where the segment from the reference to it enters (or leaves) the inner
    // bounds, or the reference when it misses them.
    Vector2 ClampToInner(const Vector2& reference, const Vector2& point) const;

    // Points. The nearest, toward and random searches answer the position itself when its cell
    // is free, else a cell centre; none answers outside the grid.
    bool FindNearestWalkable(const Vector2& position, float distance, uint8_t mask, Vector2& out, bool rings) const;
    bool NearestFreeToward(const Vector2& position, const Vector2& target, int32_t radius, uint8_t mask,
                           Vector2& out) const;
    // The best free point of from's coarse region near target: the target itself, a cell of the
    // ten rings around it, or the first free point on the segment (at half cost), weighing
    // squared distance and four times the squared height over a reference between both ends.
    bool NearestReachablePoint(const Vector2& from, const Vector2& target, uint8_t mask, Vector2& out) const;
    // Draws from the battle generator.
    bool RandomNearPoint(const Vector2& centre, float radius, uint8_t mask, Vector2& out) const;
    // Successive calls with the same start cell answer successive free cells within the radius,
    // starting over once all were handed out.
    bool GetNextPoint(const Vector2& position, float radius, uint8_t mask, Vector2& out);
    // The share of the disc's cells whose byte passes 15; selects the default layer.
    float BlockedRatio(const Vector2& position, float radius);
    // 0 free, 1 blocked, 2 blocked by units; with the unit's own footprint lifted for the test.
    int32_t CheckCellForUnit(const UnitFootprint& unit, const Vector2& position);

    // The path search's contexts (the first below search level 2) and the current layer's cells.
    SearchContext& SearchContextFor(int32_t level);
    SearchGridView SearchView() const;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    float CellSize() const { return cellSize; }
    Vector2 MinimumCorner() const { return {minX, minY}; }
    Vector2 MaximumCorner() const { return {maxX, maxY}; }
    Vector2 InnerMinimumCorner() const { return {innerMinX, innerMinY}; }
    Vector2 InnerMaximumCorner() const { return {innerMaxX, innerMaxY}; }

    // Geometry, layer table and every layer's bytes and counters.
    void Digest(StateDigest& digest) const;

private:
    enum class ObstacleKind : uint8_t { First, Second };

    void SetUpBounds(const MapHeader& header);
    // A capacity byte of 0 takes one unit, one above 31 in the first context 65,535 nodes; the
    // grid that loads the map logs either.
    void MakeSearchContexts(const MapHeader& header, bool log);
    RegionGrid CurrentRegionGrid() const;
    void ComputeRegions();
    void LoadCells(std::span<const uint8_t> tiles);
    int32_t ColumnOf(float x) const;
    int32_t RowOf(float y) const;
    uint8_t CellByteOrBorder(int64_t column, int64_t row) const {
        return column < 0 || column >= width || row < 0 || row >= height ? kCellBorder : cells[row * width + column];
    }
    bool IsStrictlyInsideBounds(const Vector2& position) const;
    template <typename Visit>
    bool WalkLine(const Vector2& start, const Vector2& end, bool testStraightStart, Visit visit) const;
    template <typename Visit>
    void ForEachRingCell(const Cell& centre, int32_t distance, Visit visit) const;
    int32_t RingLimit(float distance) const;
    // The point queries' first answer: none outside the grid, the position itself on a free cell.
    enum class OwnCell : uint8_t { Outside, Free, Blocked };
    OwnCell CheckOwnCell(const Cell& cell, const Vector2& position, uint8_t mask, Vector2& out) const;
    // The cells within reach of a point along each axis, clamped to the grid (empty when low > high).
    struct CellBox {
        int32_t lowColumn, highColumn, lowRow, highRow;
    };
    CellBox BoxAround(const Vector2& centre, float reach) const;
    template <typename Visit>
    void ForEachCellWithin(const Vector2& centre, float reach, Visit visit) const;
    void MarkUnit(const UnitFootprint& unit, bool add);
    void MarkUnitInEveryLayer(const UnitFootprint& unit, bool add);
    void MarkCircleInEveryLayer(const Vector2& centre, float radius, bool secondKind, bool add);
    void MarkCircle(int32_t layer, const Vector2& centre, float radius, ObstacleKind kind, bool add);
    void MarkTriangle(const std::array<Vector2, 3>& corners, ObstacleKind kind, bool add);
    void MarkWholeLayer(ObstacleKind kind, bool add);
    void MarkUnitCell(int32_t index, uint8_t group, bool add);
    void MarkObstacleCell(int32_t index, ObstacleKind kind, bool add);

    const IHeightMap* heights;
    int32_t width = 0;
    int32_t height = 0;
    // The current layer's view.
    uint8_t* cells = nullptr;
    uint8_t* obstacleCounters = nullptr;
    uint16_t* unitCounters = nullptr;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    // The centres of the outermost cells lie on the inner bounds.
    float innerMinX = 0.0f, innerMinY = 0.0f, innerMaxX = 0.0f, innerMaxY = 0.0f;
    float currentRadius = 0.0f;
    float cellSize = 0.0f;
    float inverseCellSize = 0.0f;
    std::vector<int32_t> layerRadii;  // layer 0 is not listed
    int32_t currentLayer = -1;
    TileLayers layers;
    // Capacities of the path search's two contexts, from the header.
    int32_t firstSearchNodes = 0;
    int32_t secondSearchNodes = 0;
    std::unique_ptr<SearchContext> firstSearch;
    std::unique_ptr<SearchContext> secondSearch;
    // Shared with the grids made as copies of this one.
    std::shared_ptr<RegionData> regions;
    // GetNextPoint's progress per start cell; never pruned.
    std::unique_ptr<NextPointWalks> nextPointWalks;
};

}  // namespace zubo::game
