/*
 * Turns a map header and tile bytes into world bounds, layered cell bytes and region data, then
 * maps world points to cells and reads their flags. Both constructors set the bounds first, since
 * loading the cells depends on width and height. One layer is selected at a time: cells, the two
 * counter pointers and currentRadius all describe it and change together in SelectLayer.
 * GetCellFlags reads that selected layer, while the Layer accessors and Digest name their layer
 * explicitly.
 */
#include "engine/battle/tiling.h"

#include <algorithm>
#include <cstring>

#include "engine/battle/battle_log.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/next_point_walks.h"
#include "engine/battle/radius_classes.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/truncation.h"

namespace zubo::game {
namespace {

// Node capacities of the path search's contexts come in these units of the header's bytes.
constexpr int32_t kFirstSearchNodeUnit = 2048;
constexpr int32_t kSecondSearchNodeUnit = 128;
constexpr int32_t kFirstSearchBuckets = 2048;
constexpr int32_t kSecondSearchBuckets = 128;

// A byte of 0 takes one unit; 16-bit node indices name at most 65,535 nodes.
int32_t SearchNodes(uint8_t units, int32_t unit, const char* name, bool log) {
    constexpr int32_t kMostNodes = 65535;
    const int32_t nodes = std::min((units == 0 ? 1 : units) * unit, kMostNodes);
    // True for both adjustments: a byte of 32 with unit 2048 asks for 65536 and gets 65535, and a
    // byte of 0 asks for 0 and gets one unit.
    if (log && nodes != units * unit) {
        BattleLog(kBattleLogRejected, "%s path search capacity %u: %d nodes", name, units, nodes);
    }
    return nodes;
}

// Derived from the capacities, not measured: 2048 nodes and 2048 buckets give 49152 + 28 + 8208 =
// 57388 bytes.
uint64_t SearchContextMemory(int32_t nodes, int32_t buckets) {
    const uint64_t capacity = static_cast<uint64_t>(nodes);
    return (11 * capacity + static_cast<uint64_t>(buckets)) * 2 + 28 + (capacity * 4 + 16);
}

}  // namespace

Tiling::Tiling(const MapHeader& header, std::span<const uint8_t> tiles, std::span<const uint8_t> regionBlock,
               const IHeightMap* heightMap)
    : heights(heightMap), regions(std::make_shared<RegionData>()), nextPointWalks(std::make_unique<NextPointWalks>()) {
    SetUpBounds(header);
    MakeSearchContexts(header, true);
    LoadCells(tiles);
    if (header.regionDataSize == 0) {
        ComputeRegions();
    } else {
        // The span's first() requires a count no larger than the span, so a header size beyond the
        // block is cut to the bytes present.
        LoadRegionData(regionBlock.first(std::min(regionBlock.size(), static_cast<size_t>(header.regionDataSize))));
    }
}

// Shares the source's region data instead of computing or loading it again, and builds its own
// search contexts without logging their capacities. The cell bytes come from whichever layer the
// source has selected at this moment.
Tiling::Tiling(const MapHeader& header, const IHeightMap* heightMap, const Tiling& source)
    : heights(heightMap), regions(source.regions), nextPointWalks(std::make_unique<NextPointWalks>()) {
    SetUpBounds(header);
    MakeSearchContexts(header, false);
    // The smaller count keeps the copy inside both grids; when this grid is larger, the remaining
    // cells start at zero.
    const int32_t cellCount = std::min(width * height, source.width * source.height);
    LoadCells({source.cells, static_cast<size_t>(std::max(cellCount, 0))});
}

Tiling::~Tiling() = default;

void Tiling::SetUpBounds(const MapHeader& header) {
    // An unusable size leaves width and height at their initial values, while the world bounds
    // below are still taken from the header.
    if (IsUsableGrid(header.tileWidth, header.tileHeight)) {
        width = header.tileWidth;
        height = header.tileHeight;
    }
    cellSize = static_cast<float>(header.tileCellSize);
    minX = static_cast<float>(header.minX);
    minY = static_cast<float>(header.minY);
    maxX = static_cast<float>(header.maxX);
    maxY = static_cast<float>(header.maxY);
    if ((header.tileGridFlags & kTileGridHalfCellShift) != 0) {
        // The grid moves by half a cell; it does not shrink.
        const float half = cellSize * 0.5f;
        minX += half;
        minY += half;
        maxX += half;
        maxY += half;
    }
    // Uses the edges after any shift. Limits 0 to 100 with cell size 10 give an inner range of 5
    // to 95, or 10 to 100 when shifted.
    innerMinX = minX + cellSize / 2.0f;
    innerMinY = minY + cellSize / 2.0f;
    innerMaxX = maxX - cellSize / 2.0f;
    innerMaxY = maxY - cellSize / 2.0f;
    inverseCellSize = 1.0f / cellSize;
}

void Tiling::MakeSearchContexts(const MapHeader& header, bool log) {
    firstSearchNodes = SearchNodes(header.firstSearchCapacity, kFirstSearchNodeUnit, "first", log);
    secondSearchNodes = SearchNodes(header.secondSearchCapacity, kSecondSearchNodeUnit, "second", log);
    firstSearch = std::make_unique<SearchContext>(firstSearchNodes, kFirstSearchBuckets, 0);
    secondSearch = std::make_unique<SearchContext>(secondSearchNodes, kSecondSearchBuckets, 1);
}

SearchContext& Tiling::SearchContextFor(int32_t level) { return level < 2 ? *firstSearch : *secondSearch; }

SearchGridView Tiling::SearchView() const { return {cells, width, height}; }

void Tiling::LoadCells(std::span<const uint8_t> tiles) {
    // Frees the old blocks, so cells and the counter pointers are stale until SelectLayer(0) at
    // the end. The tiles passed in must therefore not point into this object's own layers.
    layers.Init(width * height, layerRadii);
    uint8_t* layerCells = layers[0].Cells();
    // Surplus tile bytes are ignored and missing ones stay zero.
    const size_t given = std::min(tiles.size(), static_cast<size_t>(width * height));
    if (given > 0) {
        std::memcpy(layerCells, tiles.data(), given);
    }
    // Runs after the copy so that the rim is border whatever the map supplied; the whole byte is
    // replaced, dropping its other bits.
    for (int32_t row = 0; row < height; ++row) {
        layerCells[row * width] = kCellBorder;
        layerCells[row * width + width - 1] = kCellBorder;
    }
    for (int32_t column = 0; column < width; ++column) {
        layerCells[column] = kCellBorder;
        layerCells[(height - 1) * width + column] = kCellBorder;
    }
    SelectLayer(0);
}

// The answer follows layer numbering: layerRadii[i] belongs to layer i + 1, because layer 0 has no
// entry in the list. With radii {20, 40}, a stampable radius of 40.7 gives 2, and an unlisted 30
// falls back to 1.
int32_t Tiling::RadiusClass(float radius, int32_t priority) const {
    if (radius < kMinimumStampRadius || priority == 0) {
        return 0;
    }
    const auto found = std::find(layerRadii.begin(), layerRadii.end(), TruncateToInt32(radius));
    return found == layerRadii.end() ? 1 : 1 + static_cast<int32_t>(found - layerRadii.begin());
}

void Tiling::EnsureLayer(int32_t radius, int32_t priority, ILayerOccupants& occupants) {
    if (priority == 0) {
        return;
    }
    const float snapped = SnapRadius(radius, priority);
    if (snapped < kMinimumStampRadius) {
        return;
    }
    const int32_t layerRadius = TruncateToInt32(snapped);
    // Compared after snapping and truncation, so radii that land on the same whole number share a
    // layer and repeated calls change nothing.
    if (std::find(layerRadii.begin(), layerRadii.end(), layerRadius) != layerRadii.end()) {
        return;
    }
    // This list and the layer table must grow in step, or the numbers from RadiusClass would point
    // at the wrong layer.
    layerRadii.push_back(layerRadius);
    BattleLog(kBattleLogTrace, "Add new Layer, radius = %d", layerRadius);
    layers.AddLayer(layerRadius);
    const int32_t layer = layers.Count() - 1;
    // A fresh layer carries map bits but no occupants, so units, buildings and gadgets are applied
    // to it below. The earlier selection is not restored here.
    SelectLayer(layer);
    occupants.VisitUnits([this](const UnitFootprint& unit) { StampUnit(unit); });
    occupants.VisitBuildings([this, layer](const CircleObstacle& building) {
        if (building.radius > 0.0f) {
            StampCircle(layer, building.centre, building.radius, building.secondKind);
        }
    });
    occupants.ReapplyGadgets(layer);
}

// Answers true for every index, since Resolve turns an unknown one into an existing layer. The raw
// pointers survive later AddLayer calls, because growing the table moves the owners but not their
// blocks.
bool Tiling::SelectLayer(int32_t index) {
    currentLayer = layers.Resolve(index);
    const TileLayer& layer = layers[currentLayer];
    cells = layer.Cells();
    obstacleCounters = layer.ObstacleCounters(layers.Stride());
    unitCounters = layer.UnitCounters(layers.Stride());
    currentRadius = layer.radius;
    return true;
}

std::span<const uint8_t> Tiling::LayerCells(int32_t layer) const {
    return {layers[layer].Cells(), static_cast<size_t>(layers.Stride())};
}

std::span<const uint8_t> Tiling::LayerObstacleCounters(int32_t layer) const {
    return {layers[layer].ObstacleCounters(layers.Stride()), static_cast<size_t>(layers.Stride())};
}

std::span<const uint16_t> Tiling::LayerUnitCounters(int32_t layer) const {
    return {layers[layer].UnitCounters(layers.Stride()), static_cast<size_t>(layers.Stride())};
}

int32_t Tiling::ColumnOf(float x) const { return TruncateToInt32((x - minX) * inverseCellSize); }

int32_t Tiling::RowOf(float y) const { return TruncateToInt32((y - minY) * inverseCellSize); }

Tiling::Cell Tiling::CellOf(const Vector2& position) const {
    const int32_t column = ColumnOf(position.x);
    const int32_t row = RowOf(position.y);
    // Unsigned arithmetic wraps for far-off points where signed overflow would be undefined. The
    // index means something only after the column and row are checked: with width 10, column -1 of
    // row 1 gives 9, a cell of row 0.
    const uint32_t index = static_cast<uint32_t>(row) * static_cast<uint32_t>(width) + static_cast<uint32_t>(column);
    return {column, row, static_cast<int32_t>(index)};
}

Vector2 Tiling::CellCenterOfIndex(int32_t index) const {
    // Avoids dividing by zero on an empty grid.
    if (width <= 0) {
        return CellCenter(0, 0);
    }
    return CellCenter(index % width, index / width);
}

std::array<float, 3> Tiling::CellCenter3D(int32_t column, int32_t row) const {
    const Vector2 centre = CellCenter(column, row);
    return {centre.x, centre.y, heights != nullptr ? heights->GetHeight(centre) : 0.0f};
}

Vector2 Tiling::SnapToCellCenter(const Vector2& position) const {
    const Cell cell = CellOf(position);
    return CellCenter(cell.column, cell.row);
}

uint8_t Tiling::GetCellFlags(const Vector2& position) const {
    // Written so that NaN fails every comparison and lands outside.
    if (!(position.x >= minX && position.x <= maxX && position.y >= minY && position.y <= maxY)) {
        return kCellBorder;
    }
    const Cell cell = CellOf(position);
    // Still needed after the bounds test: with limits 0 to 100 and cell size 10, x = 100 passes
    // but yields column 10 of a grid whose last column is 9.
    return IsInGrid(cell.column, cell.row) ? cells[cell.index] : kCellBorder;
}

bool Tiling::IsInsideInner(const Vector2& position) const {
    return position.x >= innerMinX && position.x <= innerMaxX && position.y >= innerMinY && position.y <= innerMaxY;
}

std::string Tiling::DescribeCell(const Vector2& position) const {
    const Cell cell = CellOf(position);
    uint32_t packed[3] = {};
    // Packs the 3 by 3 neighbourhood, row + 1 first and the lowest column in the highest byte, so
    // bytes 01, 00, 80 print as 0x010080. The 64-bit coordinates keep the steps of one from
    // overflowing at extreme cells.
    for (int64_t line = 0; line < 3; ++line) {
        const int64_t row = static_cast<int64_t>(cell.row) + 1 - line;
        for (int64_t offset = -1; offset <= 1; ++offset) {
            packed[line] = packed[line] << 8 | CellByteOrBorder(cell.column + offset, row);
        }
    }
    return FormatText("(%d, %d) 0x%06x 0x%06x 0x%06x", cell.column, cell.row, packed[0], packed[1], packed[2]);
}

uint64_t Tiling::GetMemoryUsed() const {
    const uint64_t cellCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint64_t layerTable =
        static_cast<uint64_t>(layers.Count()) * (static_cast<uint64_t>(layers.Stride()) + 2) * 4 + 20;
    // This term grows with the square of the record count: 100 records add 20000 bytes.
    const uint64_t records = regions->RecordCount();
    return 224 + cellCount + 4 * cellCount + 2 * records * records + layerTable +
           SearchContextMemory(firstSearchNodes, kFirstSearchBuckets) +
           SearchContextMemory(secondSearchNodes, kSecondSearchBuckets);
}

// The order of these calls is part of the result, so peers must run the same sequence. The
// selected layer counts as state: grids with equal cells but different selections digest
// differently. Region data and search contexts are not included.
void Tiling::Digest(StateDigest& digest) const {
    digest.AddI32(width);
    digest.AddI32(height);
    for (const float value : {minX, minY, maxX, maxY, innerMinX, innerMinY, innerMaxX, innerMaxY, cellSize,
                              inverseCellSize, currentRadius}) {
        digest.AddFloat(value);
    }
    digest.AddI32(currentLayer);
    // Counts precede their lists, so a value moving from one list to the next cannot leave the
    // byte stream unchanged.
    digest.AddU32(static_cast<uint32_t>(layerRadii.size()));
    for (const int32_t radius : layerRadii) {
        digest.AddI32(radius);
    }
    digest.AddI32(layers.Count());
    for (int32_t layer = 0; layer < layers.Count(); ++layer) {
        digest.AddFloat(layers[layer].radius);
        digest.AddBytes(LayerCells(layer));
        digest.AddBytes(LayerObstacleCounters(layer));
        digest.AddU16s(LayerUnitCounters(layer));
    }
}

}  // namespace zubo::game
