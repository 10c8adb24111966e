/*
 * Blocks and frees grid cells under units, circles and triangles. Each cell has a small counter
 * per unit group and obstacle kind; a stamp raises it and an unstamp lowers it, and the cell's bit
 * changes only when the first footprint arrives or the last one leaves. Overlapping footprints can
 * therefore go in any order, but a removal must repeat the geometry of its stamp or it touches
 * other cells. The marking helpers work on the selected layer, and the functions that switch
 * layers do not restore the earlier selection.
 */
#include <algorithm>
#include <cmath>

#include "engine/battle/half_plane_clip.h"
#include "engine/battle/radius_classes.h"
#include "engine/battle/tiling.h"

namespace zubo::game {
namespace {

// Heroes below this hero radius stamp with half their radius.
constexpr float kHeroRadiusEpsilon = 0.001f;
// Circles block this much beyond their radius.
constexpr float kCircleMargin = 5.0f;

// Per dynamic obstacle group: the unit counter's step and nibble shift, and the cell bit.
struct GroupMark {
    uint16_t step;
    int shift;
    uint8_t bit;
};
// A step of 0 means the group leaves no mark. For group 2, adding 0x010 raises bits 4 to 7 by one,
// and the shift of 4 brings them down for the test.
constexpr GroupMark kGroupMarks[4] = {
    {0, 0, 0}, {0x001, 0, kCellUnitGroup1}, {0x010, 4, kCellUnitGroup2}, {0x100, 8, kCellUnitGroup3}};

}  // namespace

// Every cell of the box around centre +- reach, clipped to the grid, told whether its centre lies
// strictly within reach.
template <typename Visit>
void Tiling::ForEachCellWithin(const Vector2& centre, float reach, Visit visit) const {
    const int32_t firstColumn = std::max(0, ColumnOf(centre.x - reach));
    const int32_t lastColumn = std::min(width - 1, ColumnOf(centre.x + reach));
    const int32_t firstRow = std::max(0, RowOf(centre.y - reach));
    const int32_t lastRow = std::min(height - 1, RowOf(centre.y + reach));
    const float reachSquared = reach * reach;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            const Vector2 cellCentre = CellCenter(column, row);
            const float dx = cellCentre.x - centre.x;
            const float dy = cellCentre.y - centre.y;
            // Cells outside the reach are visited too, so the caller decides what to do with them.
            // With reach 10, a cell centre offset by (6, 8) gives 100 < 100 and is reported as not
            // within.
            visit(column, row, dx * dx + dy * dy < reachSquared);
        }
    }
}

void Tiling::MarkUnitCell(int32_t index, uint8_t group, bool add) {
    // Only the low two bits of the group count, so the index stays within the table and group 5
    // marks like group 1.
    const GroupMark& mark = kGroupMarks[group & 3];
    if (mark.step == 0) {
        return;
    }
    // Counters wrap as 16-bit values: a sixteenth overlapping footprint carries into the next nibble.
    uint16_t& counter = unitCounters[index];
    counter = static_cast<uint16_t>(add ? counter + mark.step : counter - mark.step);
    const int nibble = (counter >> mark.shift) & 0xf;
    // Only the first and last footprint touch the bit. Two group 2 units take the counter from
    // 0x000 to 0x010 and 0x020, with the bit set at the first step; removing them goes back
    // through 0x010 and clears it at 0x000.
    if (add && nibble == 1) {
        cells[index] |= mark.bit;
    } else if (!add && nibble == 0) {
        cells[index] &= static_cast<uint8_t>(~mark.bit);
    }
}

// Both kinds share one counter byte, First in the low nibble and Second in the high one, so 0x21
// means one First and two Second obstacles on the cell.
void Tiling::MarkObstacleCell(int32_t index, ObstacleKind kind, bool add) {
    const bool first = kind == ObstacleKind::First;
    const uint8_t step = first ? 0x01 : 0x10;
    const int shift = first ? 0 : 4;
    const uint8_t bit = first ? kCellObstacleFirst : kCellObstacleSecond;
    uint8_t& counter = obstacleCounters[index];
    counter = static_cast<uint8_t>(add ? counter + step : counter - step);
    const int nibble = (counter >> shift) & 0xf;
    if (add && nibble == 1) {
        cells[index] |= bit;
    } else if (!add && nibble == 0) {
        cells[index] &= static_cast<uint8_t>(~bit);
    }
}

// Marks the selected layer only. The reach comes from the unit's fields and from currentLayer and
// currentRadius, so all of these must be the same when the unit is unstamped.
void Tiling::MarkUnit(const UnitFootprint& unit, bool add) {
    if (unit.flying || unit.radius < kMinimumStampRadius) {
        return;
    }
    const float half = std::fabs(unit.heroRadius) < kHeroRadiusEpsilon ? unit.radius * 0.5f : unit.heroRadius;
    float reach;
    // Layer 0 shrinks the unit when its priority is not 0; the other layers shrink the layer
    // radius when the priority is 0. With radius 40, heroRadius 0 and currentRadius 30, layer 0
    // gives 70 for priority 0 and 50 otherwise, and another layer gives 55 and 70.
    if (currentLayer == 0) {
        reach = (unit.priority == 0 ? unit.radius : half) + currentRadius;
    } else {
        reach = unit.radius + (unit.priority == 0 ? currentRadius * 0.5f : currentRadius);
    }
    const Cell own = CellOf(unit.position);
    ForEachCellWithin(unit.position, reach, [&](int32_t column, int32_t row, bool within) {
        // The unit's own cell is marked even when its centre is out of reach. With cells of 50, a
        // unit on a cell corner is about 35.4 from the nearest centres, so a reach of 30 would
        // otherwise mark nothing.
        if (within || (column == own.column && row == own.row)) {
            MarkUnitCell(row * width + column, unit.group, add);
        }
    });
}

void Tiling::StampUnit(const UnitFootprint& unit) { MarkUnit(unit, true); }

void Tiling::UnstampUnit(const UnitFootprint& unit) { MarkUnit(unit, false); }

void Tiling::MarkUnitInEveryLayer(const UnitFootprint& unit, bool add) {
    if (unit.flying || unit.radius < kMinimumStampRadius) {
        return;
    }
    for (int32_t layer = 0; layer < layers.Count(); ++layer) {
        // Must come before MarkUnit, whose reach depends on the selected layer.
        SelectLayer(layer);
        MarkUnit(unit, add);
    }
}

void Tiling::AddUnitFootprint(const UnitFootprint& unit) { MarkUnitInEveryLayer(unit, true); }

void Tiling::RemoveUnitFootprint(const UnitFootprint& unit) { MarkUnitInEveryLayer(unit, false); }

void Tiling::MarkCircle(int32_t layer, const Vector2& centre, float radius, ObstacleKind kind, bool add) {
    SelectLayer(layer);
    // The reach has no layer radius in it: radius 20 gives 25 in whichever layer is chosen. Unlike
    // for units, the cell holding the centre gets no special treatment.
    ForEachCellWithin(centre, radius + kCircleMargin, [&](int32_t column, int32_t row, bool within) {
        if (within) {
            MarkObstacleCell(row * width + column, kind, add);
        }
    });
}

void Tiling::MarkCircleInEveryLayer(const Vector2& centre, float radius, bool secondKind, bool add) {
    if (radius < kMinimumStampRadius) {
        return;
    }
    for (int32_t layer = 0; layer < layers.Count(); ++layer) {
        MarkCircle(layer, centre, radius, secondKind ? ObstacleKind::Second : ObstacleKind::First, add);
    }
}

void Tiling::StampCircle(int32_t layer, const Vector2& centre, float radius, bool secondKind) {
    MarkCircle(layer, centre, radius, secondKind ? ObstacleKind::Second : ObstacleKind::First, true);
}

void Tiling::UnstampCircle(int32_t layer, const Vector2& centre, float radius, bool secondKind) {
    MarkCircle(layer, centre, radius, secondKind ? ObstacleKind::Second : ObstacleKind::First, false);
}

void Tiling::StampCircleAllLayers(const Vector2& centre, float radius, bool secondKind) {
    MarkCircleInEveryLayer(centre, radius, secondKind, true);
}

void Tiling::UnstampCircleAllLayers(const Vector2& centre, float radius, bool secondKind) {
    MarkCircleInEveryLayer(centre, radius, secondKind, false);
}

// Cuts the triangle into one band per row and each band into one piece per column. A cell is
// marked when its piece still has at least three corners, so partly covered cells count even if
// their centre lies outside the triangle.
void Tiling::MarkTriangle(const std::array<Vector2, 3>& corners, ObstacleKind kind, bool add) {
    const float boxMinX = std::min({corners[0].x, corners[1].x, corners[2].x});
    const float boxMaxX = std::max({corners[0].x, corners[1].x, corners[2].x});
    const float boxMinY = std::min({corners[0].y, corners[1].y, corners[2].y});
    const float boxMaxY = std::max({corners[0].y, corners[1].y, corners[2].y});
    // Written so that NaN corners count as not overlapping.
    if (!(boxMaxX >= minX && boxMinX <= maxX && boxMaxY >= minY && boxMinY <= maxY)) {
        return;
    }
    // Clamping keeps the range on the grid when the triangle sticks out. For a grid without
    // columns or rows the range becomes 0 to 0, and the extra width and height tests in the loops
    // stop it.
    const int32_t firstColumn = std::clamp(ColumnOf(boxMinX), 0, std::max(width - 1, 0));
    const int32_t lastColumn = std::clamp(ColumnOf(boxMaxX), 0, std::max(width - 1, 0));
    const int32_t firstRow = std::clamp(RowOf(boxMinY), 0, std::max(height - 1, 0));
    const int32_t lastRow = std::clamp(RowOf(boxMaxY), 0, std::max(height - 1, 0));
    ClipPolygon triangle;
    triangle.corners[0] = corners[0];
    triangle.corners[1] = corners[1];
    triangle.corners[2] = corners[2];
    triangle.count = 3;
    for (int32_t row = firstRow; row <= lastRow && row < height; ++row) {
        const float bottom = static_cast<float>(row) * cellSize + minY;
        // The two cuts keep y - bottom and then bottom + cellSize - y from going negative. With
        // minY 0 and cellSize 50, row 2 keeps the part between y = 100 and y = 150.
        const ClipPolygon band =
            ClipToHalfPlane(ClipToHalfPlane(triangle, 0.0f, 1.0f, -bottom), 0.0f, -1.0f, bottom + cellSize);
        if (band.count <= 2) {
            continue;
        }
        for (int32_t column = firstColumn; column <= lastColumn && column < width; ++column) {
            const float left = static_cast<float>(column) * cellSize + minX;
            const ClipPolygon piece =
                ClipToHalfPlane(ClipToHalfPlane(band, 1.0f, 0.0f, -left), -1.0f, 0.0f, left + cellSize);
            if (piece.count > 2) {
                MarkObstacleCell(row * width + column, kind, add);
            }
        }
    }
}

void Tiling::MarkWholeLayer(ObstacleKind kind, bool add) {
    for (int32_t index = 0; index < width * height; ++index) {
        MarkObstacleCell(index, kind, add);
    }
}

void Tiling::StampTriangle(const std::array<Vector2, 3>& corners, bool add, bool firstKind) {
    MarkTriangle(corners, firstKind ? ObstacleKind::First : ObstacleKind::Second, add);
}

void Tiling::StampTriangleAllLayers(const std::array<Vector2, 3>& corners, bool add, bool inverted, bool firstKind) {
    const ObstacleKind kind = firstKind ? ObstacleKind::First : ObstacleKind::Second;
    for (int32_t layer = 0; layer < layers.Count(); ++layer) {
        SelectLayer(layer);
        // An inverted triangle blocks everything but its inside. Adding raises the whole layer and
        // then lowers the triangle; removing raises the triangle and then lowers the whole layer.
        // In both orders an inside cell at 0 goes 0, 1, 0, so its counter does not drop below zero
        // on the way.
        if (!inverted) {
            MarkTriangle(corners, kind, add);
        } else if (add) {
            MarkWholeLayer(kind, true);
            MarkTriangle(corners, kind, false);
        } else {
            MarkTriangle(corners, kind, true);
            MarkWholeLayer(kind, false);
        }
    }
}

}  // namespace zubo::game
