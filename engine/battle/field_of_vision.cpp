/*
 * Answers height, grass and visibility questions from flat per-cell layers that share one
 * row-major index. Positions are turned into cells by CellOf, tested with IsInside and then looked
 * up through IndexOf. IsVisible has two paths: a viewer with its own sight may walk the cells
 * between target and viewer against the sight heights, while a faction is answered from the static
 * and spot masks, with grass between the two tests. Trees and terrain-vision switches rewrite the
 * sight heights in place, so what they store depends on the state left by earlier calls. Digest
 * feeds the layers, settings and records to a state digest in a fixed order.
 */
#include "engine/battle/field_of_vision.h"

#include <algorithm>
#include <cmath>

#include "engine/battle/battle_text.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/truncation.h"

namespace zubo::game {
namespace {

// In world units: the height getters return it as it stands, without heightScale.
constexpr float kOutsideHeight = -10000.0f;
// In stored units, before heightScale; the constructor leaves such cells out of the height bounds.
constexpr int16_t kNoHeight = -10000;
constexpr int32_t kFactionCount = 4;

// The vision bits a faction needs: bit f, and bit f + 4 as well with true sight. Factions outside
// 0 to 31 give no bits; 4 to 31 give whatever of the byte the shift leaves.
uint8_t FactionMask(int32_t faction, bool trueSight) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so those
    // factions stop here.
    if (faction < 0 || faction > 31) {
        return 0;
    }
    // 17 is binary 10001. Faction 2 with true sight gives 17 << 2 = 68, bits 2 and 6; faction 5
    // gives 544, of which the byte keeps 32, bit 5 alone.
    return static_cast<uint8_t>((trueSight ? 17u : 1u) << faction);
}

}  // namespace

// The clock is held by reference and must outlive this object. The cell size must not be zero,
// because its inverse scales every position into cells.
FieldOfVision::FieldOfVision(const MapHeader& header, std::span<const uint8_t> heightCells,
                             const IVisionClock& visionClock)
    : clock(visionClock),
      originX(static_cast<float>(header.minX)),
      originY(static_cast<float>(header.minY)),
      maxX(static_cast<float>(header.maxX)),
      maxY(static_cast<float>(header.maxY)),
      cellSize(header.heightCellSize),
      inverseCellSize(1.0f / header.heightCellSize) {
    // With an unusable size, width and height keep their defaults of 1 and the height bytes are
    // ignored, so the layers still hold one cell.
    const bool sized = IsUsableGrid(header.heightWidth, header.heightHeight);
    if (sized) {
        width = header.heightWidth;
        height = header.heightHeight;
    }
    // Half a cell in from the origin: CellCenter counts whole cells from this point.
    firstCentreX = originX + cellSize * 0.5f;
    firstCentreY = originY + cellSize * 0.5f;
    // Versions above 4 store heights in tenths of a world unit, so a stored 120 means 12.
    heightScale = header.version > 4 ? 0.1f : 1.0f;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    layers.baseHeights.assign(cells, 0);
    if (sized) {
        // Two bytes make a height. When the block is too short, the remaining cells keep height 0;
        // surplus bytes are not read.
        const size_t given = std::min(cells, heightCells.size() / 2);
        for (size_t i = 0; i < given; ++i) {
            // Low byte first: F0 D8 becomes 0xD8F0, which is -10000 as a signed 16-bit value.
            layers.baseHeights[i] = static_cast<int16_t>(heightCells[2 * i] | heightCells[2 * i + 1] << 8);
        }
    }
    layers.sightHeights.assign(cells, 0);
    layers.alternateSightHeights.assign(cells, 0);
    layers.spotMasks.assign(cells, 0);
    for (auto& mask : layers.staticMasks) {
        mask.assign(cells, 0);
    }
    layers.treeCounts.assign(cells, 0);
    for (auto& grass : layers.grass) {
        grass.assign(cells, 0);
    }
    // Older headers are not asked for bounds, so these come from the cells. Cells without height
    // are skipped, since they would pull minHeight down to -10000 and GetHeight could no longer
    // tell them from real ground.
    if (header.version >= 6) {
        minHeight = header.minHeight;
        maxHeight = header.maxHeight;
    } else {
        for (const int16_t base : layers.baseHeights) {
            if (base != kNoHeight) {
                minHeight = std::min(minHeight, base);
                maxHeight = std::max(maxHeight, base);
            }
        }
    }
}

std::string FieldOfVision::Describe() const {
    // The map carries no sight blockers or grass regions to count.
    return FormatText("sight spots = %d, blockers = %d, regions = %d", static_cast<int32_t>(spots.size()), 0, 0);
}

// An estimate from fixed sizes: a 10 x 10 grid with two spots and no removed grass gives 172 +
// 1700 + 48 = 1920. The cell lists inside removedGrass are not counted. Widening before the
// product keeps it from overflowing 32 bits.
uint64_t FieldOfVision::GetMemoryUsed() const {
    return 172 + 17 * static_cast<uint64_t>(width) * static_cast<uint64_t>(height) + 24 * spots.size() +
           20 * removedGrass.size();
}

// The result may lie outside the grid, so callers test it with IsInside or clamp it before
// indexing a layer.
FieldOfVision::Cell FieldOfVision::CellOf(const Vector2& position) const {
    return {TruncateToInt32((position.x - originX) * inverseCellSize),
            TruncateToInt32((position.y - originY) * inverseCellSize)};
}

Vector2 FieldOfVision::CellCenter(int32_t column, int32_t row) const {
    return {firstCentreX + static_cast<float>(column) * cellSize, firstCentreY + static_cast<float>(row) * cellSize};
}

// One flat height for the whole cell; GetHeight blends neighbouring cells instead.
float FieldOfVision::GetCellHeight(const Vector2& position) const {
    const Cell cell = CellOf(position);
    if (!IsInside(cell)) {
        return kOutsideHeight;
    }
    return static_cast<float>(layers.baseHeights[IndexOf(cell)]) * heightScale;
}

// Interpolates between the centres of four cells: the position's own and the three on the side of
// the centre where the position lies.
float FieldOfVision::GetHeight(const Vector2& position) const {
    const Cell cell = CellOf(position);
    if (!IsInside(cell)) {
        return kOutsideHeight;
    }
    const std::vector<int16_t>& base = layers.baseHeights;
    // A cell on the border may lack the neighbour that the blend needs, so it gives its flat
    // height.
    if (cell.column == 0 || cell.column == width - 1 || cell.row == 0 || cell.row == height - 1) {
        return static_cast<float>(base[IndexOf(cell)]) * heightScale;
    }
    const Vector2 centre = CellCenter(cell.column, cell.row);
    // The offset from the cell's centre in cells, about -0.5 to 0.5. Its sign picks the neighbour
    // and its size becomes the weight: -0.2 blends in 20% of the column to the left.
    float fx = (position.x - centre.x) * inverseCellSize;
    float fy = (position.y - centre.y) * inverseCellSize;
    int32_t column2 = cell.column + 1;
    if (fx < 0.0f) {
        column2 = cell.column - 1;
        fx = -fx;
    }
    int32_t row2 = cell.row + 1;
    if (fy < 0.0f) {
        row2 = cell.row - 1;
        fy = -fy;
    }
    std::array<int16_t, 4> h = {base[cell.row * width + cell.column], base[cell.row * width + column2],
                                base[row2 * width + cell.column], base[row2 * width + column2]};
    // Corners at or below minHeight, cells without height among them, take the highest corner so
    // that they don't drag the slope down. With minHeight 0, the corners 0, 40, 50, 0 become 50,
    // 40, 50, 50. If all four are that low, the result is flat at the highest of them.
    const bool allAbove = std::all_of(h.begin(), h.end(), [this](int16_t value) { return value > minHeight; });
    if (!allAbove) {
        const int16_t highest = *std::max_element(h.begin(), h.end());
        for (int16_t& value : h) {
            if (value <= minHeight) {
                value = highest;
            }
        }
    }
    const float h00 = h[0], h01 = h[1], h10 = h[2], h11 = h[3];
    // Blends along x in the own row, then in the neighbour row, then between the two along y.
    // Corners 10, 20, 30, 40 with fx 0.5 and fy 0.2 give a = 15, b = 35 and 19 before scaling.
    const float a = h00 + (h01 - h00) * fx;
    const float b = h10 + (h11 - h10) * fx;
    return (a + (b - a) * fy) * heightScale;
}

// The value is in world units and is divided back into stored ones. Only base heights change:
// minHeight, maxHeight and the sight heights keep their values.
void FieldOfVision::SetBaseHeights(std::span<const int32_t> cells, float value) {
    const int16_t stored = static_cast<int16_t>(TruncateToInt32(value / heightScale));
    for (const int32_t index : cells) {
        if (index >= 0 && index < width * height) {
            layers.baseHeights[static_cast<size_t>(index)] = stored;
        }
    }
}

// Tests the centres of the cells in the polygon's bounding box. Results are added after whatever
// the caller's vector already holds.
void FieldOfVision::CellsInPolygon(std::span<const Vector2> polygon, std::vector<int32_t>& cells) const {
    if (polygon.empty()) {
        return;
    }
    float lowX = polygon[0].x, highX = polygon[0].x, lowY = polygon[0].y, highY = polygon[0].y;
    for (const Vector2& corner : polygon) {
        lowX = std::min(lowX, corner.x);
        highX = std::max(highX, corner.x);
        lowY = std::min(lowY, corner.y);
        highY = std::max(highY, corner.y);
    }
    // The bounds lose their fraction before the lookup, so 149.9 is looked up as 149.
    const Cell low = CellOf({static_cast<float>(TruncateToInt32(lowX)), static_cast<float>(TruncateToInt32(lowY))});
    const Cell high = CellOf({static_cast<float>(TruncateToInt32(highX)), static_cast<float>(TruncateToInt32(highY))});
    // Clipping keeps the indices in the grid. For a polygon wholly outside, the last column or row
    // falls below the first and the loops do nothing.
    const int32_t firstColumn = std::max(low.column, 0);
    const int32_t lastColumn = std::min(high.column, width - 1);
    const int32_t firstRow = std::max(low.row, 0);
    const int32_t lastRow = std::min(high.row, height - 1);
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            if (InPolygon(CellCenter(column, row), polygon)) {
                cells.push_back(row * width + column);
            }
        }
    }
}

// Strictly higher: a cell level with the eye lets sight through. The cell must be inside the grid,
// as nothing is checked here.
bool FieldOfVision::IsBlocking(int32_t column, int32_t row, int32_t eye) const {
    return layers.sightHeights[static_cast<size_t>(row * width + column)] > eye;
}

// The target cell must already be inside the grid, which IsVisible ensures. Neither grass nor the
// target's invisibility plays a part on this path.
bool FieldOfVision::OwnLineOfSight(Cell target, Cell viewerCell, const Vector2& targetPosition,
                                   const SightViewer& viewer) const {
    const float dx = viewer.position.x - targetPosition.x;
    const float dy = viewer.position.y - targetPosition.y;
    // Compared as squares to spare the root; a target exactly at the range still passes.
    if (dx * dx + dy * dy > viewer.range * viewer.range) {
        return false;
    }
    // In ground mode the sight heights include the terrain, so the eye must be raised by the
    // viewer's ground too: ground 120 and threshold 50 give 170. The casts wrap it to 16 bits like
    // the heights it is compared with.
    int32_t eye = clock.SightHeightThreshold();
    if (terrainVisionMode == kTerrainVisionGround) {
        eye = static_cast<int16_t>(
            static_cast<uint16_t>(TruncateToInt32(GetHeight(viewer.position) + static_cast<float>(eye))));
    }
    if (!IsInside(viewerCell)) {
        return false;
    }
    // Within one cell nothing can block, whatever that cell's sight height.
    if (viewerCell.column == target.column && viewerCell.row == target.row) {
        return true;
    }
    // In a shared column or row, only the cells strictly between the two are tested. Handling
    // these cases first also means dx and dy are both nonzero below, where they are divisors.
    if (viewerCell.column == target.column) {
        const int32_t step = viewerCell.row > target.row ? 1 : -1;
        for (int32_t row = target.row + step; row != viewerCell.row; row += step) {
            if (IsBlocking(target.column, row, eye)) {
                return false;
            }
        }
        return true;
    }
    if (viewerCell.row == target.row) {
        const int32_t step = viewerCell.column > target.column ? 1 : -1;
        for (int32_t column = target.column + step; column != viewerCell.column; column += step) {
            if (IsBlocking(column, target.row, eye)) {
                return false;
            }
        }
        return true;
    }
    // A grid traversal from the target towards the viewer, in fractions of the segment.
    const int32_t stepColumn = dx > 0.0f ? 1 : -1;
    const int32_t stepRow = dy > 0.0f ? 1 : -1;
    const float cellLeft = originX + static_cast<float>(target.column) * cellSize;
    const float cellBottom = originY + static_cast<float>(target.row) * cellSize;
    // Distance from the target to the first cell edge it crosses on the way to the viewer, per
    // axis.
    const float toColumnEdge = dx > 0.0f ? cellLeft + cellSize - targetPosition.x : targetPosition.x - cellLeft;
    const float toRowEdge = dy > 0.0f ? cellBottom + cellSize - targetPosition.y : targetPosition.y - cellBottom;
    // tx and ty are the fractions of the segment at which the next column or row edge is crossed.
    // With dx 200, cells of 50 and 20 to the first edge, tx is 0.1 and stepX 0.25, so the column
    // edges come at 0.1, 0.35 and 0.6.
    float tx = toColumnEdge / std::fabs(dx);
    float ty = toRowEdge / std::fabs(dy);
    const float stepX = cellSize / std::fabs(dx);
    const float stepY = cellSize / std::fabs(dy);
    int32_t column = target.column;
    int32_t row = target.row;
    // Unlike in the straight cases, the target's own cell is tested here.
    if (IsBlocking(column, row, eye)) {
        return false;
    }
    // Every step moves one cell closer to the viewer's column or row, so the walk ends.
    for (;;) {
        // The nearer edge is crossed first, and a tie goes to the column. Sight is clear once the
        // axis due to step has already reached the viewer's column or row; that stop also keeps
        // the walk between the two cells, hence inside the grid.
        if (ty >= tx) {
            if (column == viewerCell.column) {
                return true;
            }
            tx += stepX;
            column += stepColumn;
        } else {
            if (row == viewerCell.row) {
                return true;
            }
            ty += stepY;
            row += stepRow;
        }
        if (IsBlocking(column, row, eye)) {
            return false;
        }
    }
}

// A target outside the grid is not visible to anyone. The order of the tests matters: static
// vision is asked before grass, so it sees into grass, while spot vision does not.
bool FieldOfVision::IsVisible(const Vector2& target, bool targetInvisible, const SightViewer& viewer) const {
    const Cell cell = CellOf(target);
    if (!IsInside(cell)) {
        return false;
    }
    // All sharing bits start set, so a viewer of factions 0 to 7 uses its faction's masks until
    // SwitchFactionSightSharing clears the bit. Outside that range ownSight alone decides.
    const bool shared = viewer.faction >= 0 && viewer.faction < 8 && ((sharing >> viewer.faction) & 1) != 0;
    if (viewer.ownSight && !shared) {
        return OwnLineOfSight(cell, CellOf(viewer.position), target, viewer);
    }
    // An invisible target needs the true-sight bit as well: for faction 1 that is 34, bits 1 and
    // 5, and both must be present.
    const uint8_t needed = FactionMask(viewer.faction, targetInvisible);
    if (needed == 0) {
        // A faction with no vision bit (outside 0 to 7) sees nothing.
        return false;
    }
    const int32_t index = IndexOf(cell);
    // The two static layers are joined before the test, so one may supply the plain bit and the
    // other the true-sight bit.
    if (((layers.staticMasks[0][index] | layers.staticMasks[1][index]) & needed) == needed) {
        return true;
    }
    if (layers.grass[grassLayer][index] != 0) {
        return false;
    }
    // Spot vision is a weighted vote of the target's cell and its neighbours, clipped at the
    // grid's edge, which softens the border of a lit area.
    float seen = 0.0f;
    float total = 0.0f;
    for (int32_t row = std::max(cell.row - 1, 0); row <= std::min(cell.row + 1, height - 1); ++row) {
        for (int32_t column = std::max(cell.column - 1, 0); column <= std::min(cell.column + 1, width - 1); ++column) {
            const Vector2 centre = CellCenter(column, row);
            const float ex = centre.x - target.x;
            const float ey = centre.y - target.y;
            // The 0.5 keeps the divisor above zero when the target stands on a centre. The weight
            // is 2 at distance 0 and 1 at distance 50.
            const float weight = 1.0f / ((ex * ex + ey * ey) * 0.0002f + 0.5f);
            total += weight;
            if ((layers.spotMasks[row * width + column] & needed) == needed) {
                seen += weight;
            }
        }
    }
    // total is above zero because the target's own cell is in the loop. At the centre of a 50-unit
    // cell with all neighbours, total is about 8.67: the own cell alone gives 0.23 and fails,
    // while one side cell more gives 0.35 and passes.
    return seen / total > 0.3f;
}

FieldOfVision::CellRange FieldOfVision::AxisRange(float low, float high, float origin, int32_t count) const {
    const float first = (low - origin) * inverseCellSize;
    const float last = (high - origin) * inverseCellSize;
    // Written as a negation so that NaN, for which comparisons are false, ends here together with
    // a reversed range.
    if (!(first <= last)) {
        return {0, -1};
    }
    // Clamped before the truncation, so that a reach beyond the int range still ends at the grid's edge.
    const float edge = static_cast<float>(count);
    // With a count of 100, a range wholly to the left becomes 0 to -1 and one wholly to the right
    // 100 to 99, both empty.
    return {std::max(0, TruncateToInt32(std::clamp(first, -1.0f, edge))),
            std::min(count - 1, TruncateToInt32(std::clamp(last, -1.0f, edge)))};
}

// Visits a cell at most once, which MarkTree's counting relies on. A cell is judged by its centre,
// so a small radius may reach none but the own cell.
template <typename Visit>
void FieldOfVision::ForCellsWithin(const Vector2& centre, float radius, Visit visit) const {
    const Cell own = CellOf(centre);
    const CellRange columns = AxisRange(centre.x - radius, centre.x + radius, originX, width);
    const CellRange rows = AxisRange(centre.y - radius, centre.y + radius, originY, height);
    const float radiusSquared = radius * radius;
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const Vector2 cellCentre = CellCenter(column, row);
            const float dx = cellCentre.x - centre.x;
            const float dy = cellCentre.y - centre.y;
            if (dx * dx + dy * dy <= radiusSquared || (column == own.column && row == own.row)) {
                visit(row * width + column);
            }
        }
    }
    // A negative or NaN radius can leave the ranges empty; the point's own cell is then visited
    // here, if it is in the grid.
    const bool ownVisited =
        own.column >= columns.first && own.column <= columns.last && own.row >= rows.first && own.row <= rows.last;
    if (!ownVisited && IsInside(own)) {
        visit(IndexOf(own));
    }
}

// Returns false only for a position outside the grid; true does not mean that a record was added.
bool FieldOfVision::AddSightSpot(const Vector2& position, float radius, int32_t faction, bool trueSight,
                                 bool unobstructed, bool secondFlag, bool permanent, uint32_t duration, int32_t id) {
    const Cell cell = CellOf(position);
    if (!IsInside(cell)) {
        return false;
    }
    const uint8_t own = FactionMask(faction, trueSight);
    uint8_t mask = own;
    const uint8_t bothBits = FactionMask(faction, true);
    const auto [first, last] = betweenFactions.equal_range(faction);
    for (auto entry = first; entry != last; ++entry) {
        // Factions paired with this one get the spot too, with true sight only if the spot has it.
        // Faction 1 paired with 2 gives 2 | 4 = 6, or 34 | 68 = 102 with true sight.
        mask |= FactionMask(entry->second, bothBits != 0 && (own & bothBits) == bothBits);
    }
    // A permanent spot adds no record when its centre cell already holds all its bits. The other
    // cells in its radius are not looked at.
    if (permanent && (layers.spotMasks[IndexOf(cell)] & mask) == mask) {
        return true;
    }
    // The expiry is a point on the battlefield clock: 5000 elapsed and a duration of 300 store
    // 5300.
    spots.push_back({id, position, radius, static_cast<uint8_t>(unobstructed ? 1 : 0),
                     static_cast<uint8_t>(secondFlag ? 1 : 0), mask, clock.ElapsedTime() + duration});
    if (permanent) {
        // Only permanent spots write the mask layer here; others leave just their record. OR keeps
        // the bits of earlier spots.
        ForCellsWithin(position, radius, [&](int32_t index) { layers.spotMasks[static_cast<size_t>(index)] |= mask; });
    }
    return true;
}

// Sets the expiry of every spot with this id to 0. The records stay in the list and the spot masks
// are not touched.
void FieldOfVision::RemoveSightSpot(int32_t id) {
    for (SpotRecord& spot : spots) {
        if (spot.id == id) {
            spot.expiry = 0;
        }
    }
}

void FieldOfVision::AddGlobalSightMask(int32_t faction) {
    globalSightMask |= FactionMask(faction, false);
    changed = 1;
}

// A faction that FactionMask gives no bit leaves the byte unchanged.
void FieldOfVision::SwitchFactionSightSharing(int32_t faction, bool on) {
    const uint8_t bit = FactionMask(faction, false);
    sharing = on ? static_cast<uint8_t>(sharing | bit) : static_cast<uint8_t>(sharing & ~bit);
}

// One-way: spots added for a also serve b, so both directions take two calls. It acts on later
// AddSightSpot calls, as masks already written stay. Repeated pairs are stored again, and
// switching off removes every copy.
void FieldOfVision::SetSightSharingBetweenFactions(int32_t a, int32_t b, bool on) {
    if (on) {
        if (a != b) {
            betweenFactions.emplace(a, b);
        }
        return;
    }
    std::erase_if(betweenFactions, [a, b](const auto& entry) { return entry.first == a && entry.second == b; });
}

// Kept apart from betweenFactions and, unlike there, a pair of equal factions is accepted.
void FieldOfVision::SetSightSharing(int32_t a, int32_t b, bool on) {
    if (on) {
        sharingPairs.emplace(a, b);
        return;
    }
    std::erase_if(sharingPairs, [a, b](const auto& entry) { return entry.first == a && entry.second == b; });
}

// Base height in whole world units, the unit of the sight heights: a stored 125 at scale 0.1 is
// 12.5 and gives 12.
int16_t FieldOfVision::GroundSightHeight(int32_t index) const {
    return static_cast<int16_t>(TruncateToInt32(static_cast<float>(layers.baseHeights[index]) * heightScale));
}

// Converts the sight heights in place from the current mode to the new one, so the result depends
// on the mode being left. Repeating the current mode must do nothing, or the ground would be added
// twice.
void FieldOfVision::SwitchTerrainVision(int32_t mode) {
    if (mode == terrainVisionMode) {
        return;
    }
    const auto between = [&](int32_t a, int32_t b) {
        return (terrainVisionMode == a && mode == b) || (terrainVisionMode == b && mode == a);
    };
    std::vector<int16_t>& sight = layers.sightHeights;
    // Sight heights wrap as the 16-bit values they are.
    for (size_t i = 0; i < sight.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        // Ground and plain differ by the cell's ground: over ground 12, a plain 30 becomes 42, and
        // switching back restores 30.
        if (between(kTerrainVisionGround, kTerrainVisionPlain)) {
            const int32_t ground = GroundSightHeight(index);
            sight[i] = static_cast<int16_t>(mode == kTerrainVisionGround ? sight[i] + ground : sight[i] - ground);
        } else if (between(kTerrainVisionPlain, kTerrainVisionAlternate)) {
            // This pair overwrites the sight heights instead of shifting them, so what the cell
            // held before is not kept.
            sight[i] = mode == kTerrainVisionAlternate ? layers.alternateSightHeights[i] : 0;
        } else if (between(kTerrainVisionGround, kTerrainVisionAlternate)) {
            const int32_t difference = layers.baseHeights[i] - layers.alternateSightHeights[i];
            sight[i] =
                static_cast<int16_t>(mode == kTerrainVisionAlternate ? sight[i] - difference : sight[i] + difference);
        }
    }
    // Set after the loop, because the conversion compares against the old mode for every cell.
    terrainVisionMode = mode;
    changed = 1;
}

// Trees may overlap, so each cell counts those covering it. Removal must be given the same
// position and radius as the addition, or the counts will not return to zero. The negated test
// also rejects a NaN radius.
void FieldOfVision::MarkTree(const TreeSight& tree, bool add) {
    if (!(tree.sightRadius > 0.0f) || tree.sightHeight == 0) {
        return;
    }
    ForCellsWithin(tree.position, tree.sightRadius, [&](int32_t index) {
        uint8_t& count = layers.treeCounts[static_cast<size_t>(index)];
        int16_t& sight = layers.sightHeights[static_cast<size_t>(index)];
        if (add) {
            count = static_cast<uint8_t>(count + 1);
            // The first tree on a cell sets its sight height and later ones only count: with a
            // tree of 30 and then one of 50, the cell stays at 30 plus ground until both are gone.
            if (count == 1) {
                sight = static_cast<int16_t>(tree.sightHeight + GroundSightHeight(index));
            }
        } else {
            count = static_cast<uint8_t>(count - 1);
            if (count == 0) {
                sight = GroundSightHeight(index);
            }
        }
    });
}

void FieldOfVision::AddTree(const TreeSight& tree) { MarkTree(tree, true); }

void FieldOfVision::RemoveTree(const TreeSight& tree) { MarkTree(tree, false); }

// Outside the grid it returns 0, the same as a cell without grass.
uint16_t FieldOfVision::GetGrassId(const Vector2& position) const {
    const Cell cell = CellOf(position);
    return IsInside(cell) ? layers.grass[grassLayer][IndexOf(cell)] : 0;
}

// Any mode maps to 0, 1 or 2, so grassLayer is a valid index into the three layers.
void FieldOfVision::SwitchGrass(int32_t mode) { grassLayer = mode <= 0 ? 0 : mode == 1 ? 1 : 2; }

// Clears the cells of one grass id and remembers them so that a later call can put them back.
// Returns whether the grass is now in the requested state through a record: restoring an id that
// was not removed gives false.
bool FieldOfVision::TempRemoveGrass(uint16_t id, bool remove) {
    const auto record =
        std::find_if(removedGrass.begin(), removedGrass.end(), [id](const RemovedGrass& r) { return r.id == id; });
    if (!remove) {
        if (record == removedGrass.end()) {
            return false;
        }
        for (const int32_t index : record->cells) {
            // Written to the layer it was taken from, which need not be the current one.
            layers.grass[record->layer][static_cast<size_t>(index)] = id;
        }
        removedGrass.erase(record);
        return true;
    }
    // 0 marks cells without grass, so it would match every empty cell.
    if (id == 0) {
        return false;
    }
    // Removing twice succeeds without a second record, so one restore brings the grass back.
    if (record != removedGrass.end()) {
        return true;
    }
    // Searches the first two layers and stops at the first that holds the id, so a record covers a
    // single layer.
    for (int32_t layer = 0; layer < 2; ++layer) {
        std::vector<uint16_t>& grass = layers.grass[layer];
        std::vector<int32_t> cells;
        for (size_t i = 0; i < grass.size(); ++i) {
            if (grass[i] == id) {
                grass[i] = 0;
                cells.push_back(static_cast<int32_t>(i));
            }
        }
        if (!cells.empty()) {
            removedGrass.push_back({id, layer, std::move(cells)});
            return true;
        }
    }
    return false;
}

std::string FieldOfVision::DescribeCell(const Vector2& position) const {
    const Cell cell = CellOf(position);
    if (!IsInside(cell)) {
        return {};
    }
    const int32_t index = IndexOf(cell);
    std::string text =
        FormatText("(%d, %d) = 0x%02x, h = %d, trees = %d, region id = %d\n", cell.column, cell.row,
                   layers.staticMasks[0][index] | layers.staticMasks[1][index], layers.sightHeights[index],
                   layers.treeCounts[index], layers.grass[grassLayer][index]);
    for (int32_t faction = 0; faction < kFactionCount; ++faction) {
        // ownSight stays false, so IsVisible answers from the faction masks and the viewer's
        // position is not used.
        SightViewer viewer;
        viewer.faction = faction;
        const bool seen = IsVisible(position, false, viewer);
        text += FormatText(faction + 1 < kFactionCount ? "faction %d: %s\n" : "faction %d: %s", faction,
                           seen ? "Yes" : "No");
    }
    return text;
}

// The order and width of the values are part of the result: moving, adding or resizing one changes
// the digest of an unchanged state.
void FieldOfVision::Digest(StateDigest& digest) const {
    digest.AddI32(width);
    digest.AddI32(height);
    // The cast keeps the bits of a negative height: -10000 goes in as 55536.
    digest.AddU16(static_cast<uint16_t>(minHeight));
    digest.AddU16(static_cast<uint16_t>(maxHeight));
    digest.AddFloat(heightScale);
    for (const auto* heights : {&layers.baseHeights, &layers.sightHeights, &layers.alternateSightHeights}) {
        for (const int16_t value : *heights) {
            digest.AddU16(static_cast<uint16_t>(value));
        }
    }
    digest.AddBytes(layers.spotMasks);
    digest.AddBytes(layers.staticMasks[0]);
    digest.AddBytes(layers.staticMasks[1]);
    digest.AddBytes(layers.treeCounts);
    for (const auto& grass : layers.grass) {
        digest.AddU16s(grass);
    }
    digest.AddI32(grassLayer);
    digest.AddI32(terrainVisionMode);
    digest.AddU8(sharing);
    digest.AddU8(globalSightMask);
    // A multimap iterates by key, with equal keys in insertion order, so the order of calls can
    // show in the digest. The size goes first to mark where each list ends.
    for (const auto* pairs : {&betweenFactions, &sharingPairs}) {
        digest.AddU32(static_cast<uint32_t>(pairs->size()));
        for (const auto& [a, b] : *pairs) {
            digest.AddI32(a);
            digest.AddI32(b);
        }
    }
    digest.AddU32(static_cast<uint32_t>(spots.size()));
    for (const SpotRecord& spot : spots) {
        digest.AddI32(spot.id);
        digest.AddFloat(spot.position.x);
        digest.AddFloat(spot.position.y);
        digest.AddFloat(spot.radius);
        digest.AddU8(spot.unobstructed);
        digest.AddU8(spot.secondFlag);
        digest.AddU8(spot.mask);
        digest.AddU32(spot.expiry);
    }
    digest.AddU32(static_cast<uint32_t>(removedGrass.size()));
    for (const RemovedGrass& record : removedGrass) {
        digest.AddU16(record.id);
        digest.AddI32(record.layer);
        digest.AddU32(static_cast<uint32_t>(record.cells.size()));
        for (const int32_t index : record.cells) {
            digest.AddI32(index);
        }
    }
}

}  // namespace zubo::game
