/*
 * Builds random but evenly spread point sets. RandomPointSet turns a count into a spacing and
 * NearestPointSet a spacing into a count, both through count x spacing squared = 0.7, and both
 * hand over to BestCandidateSet. That draws candidates from one process-wide generator and
 * measures each against a PointGrid of the points chosen so far. Every draw advances the shared
 * state, so a seed reproduces a set only if the same calls follow it.
 */
#include "engine/battle/point_sets.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/battle/truncation.h"

namespace zubo::game {
namespace {

constexpr int32_t kSlotsPerCell = 9;
constexpr double kValueRange = 32767.0;

struct PointSetGenerator {
    uint32_t state = 0;
    // Kept apart from the state because 0 is a valid seed.
    bool seeded = false;
};

PointSetGenerator pointSetGenerator;

// The nearest-point grid of one generation, wrapping at its edges. A full cell stops recording.
class PointGrid {
public:
    PointGrid(float spacing, int32_t count) {
        // Cells are about four spacings wide, at least two per side: a spacing of 0.15 gives 2 /
        // 0.6 = 3.3, so 4 cells of width 0.5 and a reach of 0.6.
        size = std::max(TruncateToInt32(std::ceil(2.0 / (4.0 * static_cast<double>(spacing)))), 2);
        // A grid never needs more cells than points; the callers' spacings stay below this.
        const int32_t bound = TruncateToInt32(std::ceil(std::sqrt(std::max(count, 4) * 4.0)));
        size = std::min(size, bound);
        cellSize = 2.0f / static_cast<float>(size);
        reach = 4.0f * spacing;
        slots.assign(static_cast<size_t>(size) * size, {-1, -1, -1, -1, -1, -1, -1, -1, -1});
    }

    void Add(const Vector2& point) {
        points.push_back(point);
        for (int32_t& slot : slots[CellOf(point)]) {
            if (slot == -1) {
                slot = static_cast<int32_t>(points.size()) - 1;
                return;
            }
        }
    }

    // At most the search reach.
    float NearestDistance(const Vector2& point) const {
        // Starting from the squared reach makes an empty neighbourhood answer the reach itself;
        // the root is taken once, at the end.
        float best = reach * reach;
        const int32_t home = CellOf(point);
        const int32_t homeColumn = home % size;
        const int32_t homeRow = home / size;
        // Enough cells each way to cover the reach, capped at half the grid. With 4 cells and k =
        // 2 one column is visited twice, which cannot change a minimum.
        const int32_t k = std::min(TruncateToInt32(std::ceil(reach / cellSize)), size / 2);
        for (int32_t dr = -k; dr <= k; ++dr) {
            for (int32_t dc = -k; dc <= k; ++dc) {
                // The remainder of a negative number is negative in C++, hence the added size:
                // column -1 of 4 becomes 3.
                const int32_t column = ((homeColumn + dc) % size + size) % size;
                const int32_t row = ((homeRow + dr) % size + size) % size;
                for (const int32_t slot : slots[row * size + column]) {
                    if (slot >= 0) {
                        best = std::min(best, (points[slot] - point).LengthSquared());
                    }
                }
            }
        }
        return std::sqrt(best);
    }

    std::vector<Vector2>& Points() { return points; }

private:
    int32_t CellOf(const Vector2& point) const {
        const int32_t column = TruncateToInt32(std::floor((point.x + 1.0f) * 0.5f * static_cast<float>(size)));
        const int32_t row = TruncateToInt32(std::floor((point.y + 1.0f) * 0.5f * static_cast<float>(size)));
        // A coordinate of exactly 1 gives a column or row equal to size; such points are filed
        // under cell 0 so that the index stays in range.
        if (column < 0 || column >= size || row < 0 || row >= size) {
            return 0;
        }
        return row * size + column;
    }

    int32_t size = 2;
    float cellSize = 1.0f;
    float reach = 0.0f;
    std::vector<std::array<int32_t, kSlotsPerCell>> slots;
    std::vector<Vector2> points;
};

// Both ends can occur: 0 gives -1 and 32767 gives 1.
float NextCoordinate() { return static_cast<float>(2.0 * (NextPointSetValue() / kValueRange) - 1.0); }

}  // namespace

void SeedPointSets(uint32_t seed) {
    pointSetGenerator.state = seed;
    pointSetGenerator.seeded = true;
}

int32_t NextPointSetValue() {
    if (!pointSetGenerator.seeded) {
        SeedPointSets(std::random_device{}() ^
                      static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    // The C standard's example generator: the high bits of a 32-bit congruential state.
    pointSetGenerator.state = pointSetGenerator.state * 1103515245u + 12345u;
    return static_cast<int32_t>((pointSetGenerator.state >> 16) & 0x7fff);
}

bool BestCandidateSet(int32_t count, float spacing, std::vector<Vector2>& out) {
    out.clear();
    if (count <= 0 || count > kMaxPointSetSize) {
        return true;
    }
    PointGrid grid(spacing, count);
    for (int32_t chosen = 0; chosen < count; ++chosen) {
        // Braces fix the evaluation order, x before y, so a seed gives the same points under every
        // compiler.
        Vector2 best{NextCoordinate(), NextCoordinate()};
        float bestDistance = grid.NearestDistance(best);
        for (int32_t candidate = 0; candidate < chosen; ++candidate) {
            const Vector2 next{NextCoordinate(), NextCoordinate()};
            const float distance = grid.NearestDistance(next);
            // Strictly greater, so among candidates that all lie beyond the reach, and therefore
            // tie, the first drawn is kept.
            if (distance > bestDistance) {
                best = next;
                bestDistance = distance;
            }
        }
        grid.Add(best);
    }
    out = std::move(grid.Points());
    return true;
}

bool RandomPointSet(int32_t count, std::vector<Vector2>& out) {
    // 70 points give a spacing of 0.1. A count of 0 or below gives infinity or NaN here, but
    // BestCandidateSet returns before using the spacing.
    return BestCandidateSet(count, static_cast<float>(std::sqrt(0.7 / count)), out);
}

bool NearestPointSet(float spacing, std::vector<Vector2>& out) {
    const double spacingSquared = static_cast<double>(spacing) * spacing;
    // A spacing of 0.25 asks for 11 points, from 0.7 / 0.0625 = 11.2.
    BestCandidateSet(TruncateToInt32(0.7 / spacingSquared), spacing, out);
    // Stability keeps equally distant points in the order they were generated.
    std::stable_sort(out.begin(), out.end(),
                     [](const Vector2& a, const Vector2& b) { return a.LengthSquared() < b.LengthSquared(); });
    return true;
}

}  // namespace zubo::game
