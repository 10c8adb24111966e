#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/battle/portable_trig.h"
#include "engine/battle/region_data.h"
#include "engine/battle/tiling.h"

namespace zubo::game {
namespace {

// How far the ray casts look before the map's inner bounds clamp them.
constexpr double kRayReach = 2000000.0;
// Pass-soft rays go through cells that are flagged and obstacle-marked by the map, or that
// carry only first-kind stamps.
constexpr uint8_t kSoftMapCell = kCellMapFlag | kCellMapObstacle;

bool IsSoftCell(uint8_t byte) { return (byte & kSoftMapCell) == kSoftMapCell || (byte & kCellObstacleFirst) != 0; }

}  // namespace

bool Tiling::IsStrictlyInsideBounds(const Vector2& position) const {
    return position.x > minX && position.x < maxX && position.y > minY && position.y < maxY;
}

// The shared cell walk from start's cell toward end's. Along one column or row it visits the
// cells up to the end cell and leaves that out (the start cell only when testStraightStart); on
// other lines it traverses the cells the segment crosses, ties stepping in x, and ends when the
// axis to step has reached the end cell's column or row. visit(column, row) answers false to stop;
// the result is false when a visit stopped the walk. A walk that has visited a cell outside the
// grid ends there: it moves monotonically, so every later cell is outside and reads alike.
template <typename Visit>
bool Tiling::WalkLine(const Vector2& start, const Vector2& end, bool testStraightStart, Visit visit) const {
    const Cell from = CellOf(start);
    const Cell to = CellOf(end);
    const auto straight = [&](int32_t fixed, int32_t first, int32_t last, bool alongColumn) {
        const int32_t step = last > first ? 1 : -1;
        for (int32_t moving = testStraightStart ? first : first + step; moving != last; moving += step) {
            const int32_t column = alongColumn ? fixed : moving;
            const int32_t row = alongColumn ? moving : fixed;
            if (!visit(column, row)) {
                return false;
            }
            if (!IsInGrid(column, row)) {
                return true;
            }
        }
        return true;
    };
    if (from.column == to.column && from.row != to.row) {
        return straight(from.column, from.row, to.row, true);
    }
    if (from.row == to.row && from.column != to.column) {
        return straight(from.row, from.column, to.column, false);
    }
    if (from.column == to.column) {
        return visit(from.column, from.row);
    }
    // Different columns and rows: the cell steps have the signs of the coordinate differences.
    const int32_t stepX = to.column > from.column ? 1 : -1;
    const int32_t stepY = to.row > from.row ? 1 : -1;
    const float dx = std::fabs(end.x - start.x);
    const float dy = std::fabs(end.y - start.y);
    const float edgeX = std::floor((start.x - minX) / cellSize) * cellSize + minX;
    const float edgeY = std::floor((start.y - minY) / cellSize) * cellSize + minY;
    float tMaxX = (stepX > 0 ? edgeX + cellSize - start.x : start.x - edgeX) / dx;
    float tMaxY = (stepY > 0 ? edgeY + cellSize - start.y : start.y - edgeY) / dy;
    const float tDeltaX = cellSize / dx;
    const float tDeltaY = cellSize / dy;
    int32_t column = from.column;
    int32_t row = from.row;
    while (true) {
        if (!visit(column, row)) {
            return false;
        }
        if (!IsInGrid(column, row)) {
            return true;
        }
        if (tMaxY < tMaxX) {
            if (row == to.row) {
                return true;
            }
            row += stepY;
            tMaxY += tDeltaY;
        } else {
            if (column == to.column) {
                return true;
            }
            column += stepX;
            tMaxX += tDeltaX;
        }
    }
}

bool Tiling::LineWalkable(const Vector2& from, const Vector2& to, uint8_t mask) const {
    const Cell fromCell = CellOf(from);
    const Cell toCell = CellOf(to);
    if (!IsInGrid(fromCell.column, fromCell.row) || !IsInGrid(toCell.column, toCell.row)) {
        return false;
    }
    if (fromCell.index == toCell.index) {
        return true;
    }
    bool walkable = true;
    WalkLine(to, from, false, [&](int32_t column, int32_t row) {
        if (column == fromCell.column && row == fromCell.row) {
            return false;
        }
        if ((CellByteOrBorder(column, row) & mask) != 0) {
            walkable = false;
            return false;
        }
        return true;
    });
    return walkable;
}

bool Tiling::LineWalkableCells(int32_t from, int32_t to, uint8_t mask) const {
    const int64_t cellCount = static_cast<int64_t>(width) * height;
    if (from < 0 || to < 0 || from >= cellCount || to >= cellCount) {
        return false;
    }
    Cell a{from % width, from / width, from};
    Cell b{to % width, to / width, to};
    if (a.column > b.column) {
        std::swap(a, b);
    }
    const auto free = [&](int64_t column, int64_t row) { return (CellByteOrBorder(column, row) & mask) == 0; };
    const int64_t dx = b.column - a.column;
    const int64_t dy = b.row - a.row;
    if (dx == 0) {
        for (int64_t row = std::min(a.row, b.row); row <= std::max(a.row, b.row); ++row) {
            if (!free(a.column, row)) {
                return false;
            }
        }
        return true;
    }
    if (dy == 0) {
        for (int64_t column = a.column; column <= b.column; ++column) {
            if (!free(column, a.row)) {
                return false;
            }
        }
        return true;
    }
    int64_t column = a.column;
    int64_t row = a.row;
    if (dy < 0 && dx < -dy) {
        // Steep, downward: one row a step.
        for (int64_t e = dy + 2 * dx; row >= b.row; --row) {
            if (!free(column, row)) {
                return false;
            }
            if (e > 0) {
                ++column;
                e += 2 * dx + 2 * dy;
            } else {
                e += 2 * dx;
            }
        }
    } else if (dy < 0) {
        for (int64_t e = -(2 * dy + dx); column <= b.column; ++column) {
            if (!free(column, row)) {
                return false;
            }
            if (e > 0) {
                --row;
                e -= 2 * dx + 2 * dy;
            } else {
                e -= 2 * dy;
            }
        }
    } else if (dx < dy) {
        for (int64_t e = 2 * dx - dy; row <= b.row; ++row) {
            if (!free(column, row)) {
                return false;
            }
            if (e > 0) {
                ++column;
                e += 2 * dx - 2 * dy;
            } else {
                e += 2 * dx;
            }
        }
    } else {
        for (int64_t e = 2 * dy - dx; column <= b.column; ++column) {
            if (!free(column, row)) {
                return false;
            }
            if (e > 0) {
                ++row;
                e += 2 * dy - 2 * dx;
            } else {
                e += 2 * dy;
            }
        }
    }
    return true;
}

bool Tiling::LineWalkableTiles(const Vector2& from, const Vector2& to, uint8_t mask) const {
    const Cell a = CellOf(from);
    const Cell b = CellOf(to);
    if (!IsInGrid(a.column, a.row) || !IsInGrid(b.column, b.row)) {
        return false;
    }
    return LineWalkableCells(a.index, b.index, mask);
}

bool Tiling::FirstFreeOnSegment(const Vector2& from, const Vector2& to, uint8_t mask, Vector2& out) const {
    if (!IsStrictlyInsideBounds(to)) {
        return false;
    }
    const uint16_t region = CoarseRegionAt(from);
    const auto qualifies = [&](int32_t column, int32_t row) {
        const uint16_t label = IsInGrid(column, row) ? CoarseRegionOfCell(row * width + column) : kWallLabel;
        return (CellByteOrBorder(column, row) & mask) == 0 && CoarseLabelsCompatible(label, region);
    };
    const Cell toCell = CellOf(to);
    if (qualifies(toCell.column, toCell.row)) {
        out = to;
        return true;
    }
    bool found = false;
    WalkLine(to, from, true, [&](int32_t column, int32_t row) {
        if (!qualifies(column, row)) {
            return true;
        }
        out = CellCenter(column, row);
        found = true;
        return false;
    });
    return found;
}

Vector2 Tiling::RayMarch(const Vector2& origin, const Vector2& end, uint8_t mask, bool passSoft,
                         float maximumDistance) const {
    if (!IsStrictlyInsideBounds(end) || !IsStrictlyInsideBounds(origin)) {
        return origin;
    }
    const Cell originCell = CellOf(origin);
    const Cell endCell = CellOf(end);
    // Along a row or column a stopping cell answers itself, on other lines the cell before it.
    const bool traversal = (originCell.column == endCell.column) == (originCell.row == endCell.row);
    const uint16_t region = CoarseRegionAt(end);
    int32_t previousColumn = originCell.column;
    int32_t previousRow = originCell.row;
    Vector2 answer = origin;
    WalkLine(origin, end, true, [&](int32_t column, int32_t row) {
        // Index 0 and below are never read: the corner cell is border, and below it is no cell.
        const int64_t index = static_cast<int64_t>(row) * width + column;
        bool stops = true;
        if (index > 0) {
            const uint8_t byte = CellByteOrBorder(column, row);
            const uint16_t label = IsInGrid(column, row) ? CoarseRegionOfCell(static_cast<int32_t>(index)) : kWallLabel;
            stops = ((byte & mask) != 0 || !CoarseLabelsCompatible(label, region)) && !(passSoft && IsSoftCell(byte));
        }
        if (stops) {
            answer = traversal ? CellCenter(previousColumn, previousRow) : CellCenter(column, row);
            return false;
        }
        const Vector2 centre = CellCenter(column, row);
        if (maximumDistance > 0.0f && (centre - origin).Length() > maximumDistance) {
            answer = centre;
            return false;
        }
        previousColumn = column;
        previousRow = row;
        return true;
    });
    return answer;
}

namespace {

// The far point of a ray cast, computed in double precision and stored as single.
Vector2 FarPoint(const Vector2& origin, float angle) {
    return {static_cast<float>(origin.x + PortableCos(angle) * kRayReach),
            static_cast<float>(origin.y + PortableSin(angle) * kRayReach)};
}

}  // namespace

Vector2 Tiling::RayCast(const Vector2& origin, float angle, uint8_t mask, float backOff, float maximumDistance) const {
    const Vector2 far = ClampToInner(origin, FarPoint(origin, angle));
    const Vector2 hit = RayMarch(origin, far, mask, backOff <= 0.1f, maximumDistance);
    Vector2 direction = hit - origin;
    const float distance = direction.Length();
    if (!(backOff < distance)) {
        return origin;
    }
    direction.Normalize();
    return origin + direction * (distance - backOff);
}

Vector2 Tiling::RayCastPoint(const Vector2& origin, float angle, uint8_t mask) const {
    return RayMarch(origin, ClampToInner(origin, FarPoint(origin, angle)), mask, false, -1.0f);
}

Vector2 Tiling::ClampToInner(const Vector2& reference, const Vector2& point) const {
    if (IsInsideInner(point)) {
        return point;
    }
    const float start[2] = {reference.x, reference.y};
    const float delta[2] = {point.x - reference.x, point.y - reference.y};
    // A segment without a finite direction (NaN, infinite or overflowing ends) misses.
    if (!std::isfinite(delta[0]) || !std::isfinite(delta[1])) {
        return reference;
    }
    const float low[2] = {innerMinX, innerMinY};
    const float high[2] = {innerMaxX, innerMaxY};
    float tEnter = 0.0f;
    float tExit = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(delta[axis]) < 0.000001f) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) {
                return reference;
            }
            continue;
        }
        const float t0 = (low[axis] - start[axis]) / delta[axis];
        const float t1 = (high[axis] - start[axis]) / delta[axis];
        tEnter = std::max(tEnter, std::min(t0, t1));
        tExit = std::min(tExit, std::max(t0, t1));
        if (tEnter > tExit) {
            return reference;
        }
    }
    const float t = tEnter > 0.0f ? tEnter : tExit;
    return {std::min(std::max(reference.x + t * delta[0], innerMinX), innerMaxX),
            std::min(std::max(reference.y + t * delta[1], innerMinY), innerMaxY)};
}

}  // namespace zubo::game
