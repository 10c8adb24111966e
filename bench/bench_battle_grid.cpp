// The tile grid's circle stamps and a walking unit's footprint moves, in 1 and 4 clearance layers,
// against Recast's rcMarkCylinderArea marking the same cells of a compact heightfield. Recast has no
// counters and no layers: it marks each layer's cylinder once more, and marks the cells back to
// walkable in place of an unstamp.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <recastnavigation/Recast.h>
#include <vector>

#include "bench/battle_grids.h"
#include "bench/recast_cells.h"
#include "engine/battle/angles.h"
#include "engine/battle/grid_occupants.h"
#include "engine/battle/tiling.h"

namespace {

using zubo::Vector2;
using zubo::game::Tiling;

constexpr int32_t kCells = 512;
constexpr float kCellSize = 16.0f;
constexpr float kCircleRadius = 48.0f;
constexpr float kCircleMargin = 5.0f;  // the grid blocks this far beyond a circle's radius
constexpr float kUnitRadius = 16.0f;
// Extra clearance layers beside layer 0 (radius 2), for the 4-layer runs.
constexpr int32_t kExtraLayerRadii[] = {6, 16, 24};

class NoOccupants : public zubo::game::ILayerOccupants {
public:
    void VisitUnits(const std::function<void(const zubo::game::UnitFootprint&)>&) const override {}
    void VisitBuildings(const std::function<void(const zubo::game::CircleObstacle&)>&) const override {}
    void ReapplyGadgets(int32_t) override {}
};

std::unique_ptr<Tiling> MakeGrid(int64_t layers) {
    auto grid = zubo::bench::MakeSquareGrid(kCells, kCellSize, std::vector<uint8_t>(kCells * kCells, 0));
    NoOccupants none;
    for (int64_t i = 0; i + 1 < layers; ++i) {
        grid->EnsureLayer(kExtraLayerRadii[i], 1, none);
    }
    return grid;
}

std::vector<Vector2> MakePoints() {
    std::mt19937 random(140);
    std::uniform_real_distribution<float> coordinate(100.0f, kCells * kCellSize - 100.0f);
    std::vector<Vector2> points(1024);
    for (Vector2& p : points) {
        p = {coordinate(random), coordinate(random)};
    }
    return points;
}

// One walkable span a cell, the same cells as the grid.
struct RecastField {
    RecastField()
        : context(false),
          compact(zubo::bench::BuildCellField(context, kCells, kCellSize,
                                              std::vector<uint8_t>(static_cast<size_t>(kCells) * kCells, 0))) {}
    ~RecastField() { rcFreeCompactHeightfield(compact); }
    void Mark(Vector2 p, float radius, unsigned char area) {
        const float position[3] = {p.x, 0.0f, p.y};
        rcMarkCylinderArea(&context, position, radius, 5.0f, area, *compact);
    }
    rcContext context;
    rcCompactHeightfield* compact = nullptr;
};

// The reach of a priority-1 unit's footprint in each layer: half its radius plus 2 in layer 0,
// its radius plus the layer's radius elsewhere.
std::vector<float> UnitReaches(int64_t layers) {
    std::vector<float> reaches = {kUnitRadius * 0.5f + 2.0f};
    for (int64_t i = 0; i + 1 < layers; ++i) {
        reaches.push_back(kUnitRadius + static_cast<float>(kExtraLayerRadii[i]));
    }
    return reaches;
}

void BM_GridCircleStamp(benchmark::State& state) {
    std::unique_ptr<Tiling> grid = MakeGrid(state.range(0));
    const std::vector<Vector2> points = MakePoints();
    size_t next = 0;
    for (auto _ : state) {
        const Vector2 p = points[next++ & 1023];
        grid->StampCircleAllLayers(p, kCircleRadius, false);
        grid->UnstampCircleAllLayers(p, kCircleRadius, false);
    }
    benchmark::DoNotOptimize(grid->LayerCells(0).data());
}

void BM_RecastCylinderMark(benchmark::State& state) {
    RecastField field;
    const std::vector<Vector2> points = MakePoints();
    size_t next = 0;
    for (auto _ : state) {
        const Vector2 p = points[next++ & 1023];
        for (int64_t layer = 0; layer < state.range(0); ++layer) {
            field.Mark(p, kCircleRadius + kCircleMargin, 1);
            field.Mark(p, kCircleRadius + kCircleMargin, RC_WALKABLE_AREA);
        }
    }
    benchmark::DoNotOptimize(field.compact->areas);
}

void BM_GridUnitWalk(benchmark::State& state) {
    std::unique_ptr<Tiling> grid = MakeGrid(state.range(0));
    zubo::game::UnitFootprint unit;
    unit.position = {kCells * kCellSize / 2, kCells * kCellSize / 2};
    unit.radius = kUnitRadius;
    unit.priority = 1;
    unit.group = 1;
    grid->AddUnitFootprint(unit);
    int64_t step = 0;
    for (auto _ : state) {
        grid->RemoveUnitFootprint(unit);
        // A slow circle around the middle of the map, 7 units a step.
        const Vector2 stride = zubo::game::RotateVector({7.0f, 0.0f}, static_cast<float>(step++ % 1000) * 0.00628f);
        unit.position = {unit.position.x + stride.x, unit.position.y + stride.y};
        grid->AddUnitFootprint(unit);
    }
    benchmark::DoNotOptimize(grid->LayerCells(0).data());
}

void BM_RecastUnitWalk(benchmark::State& state) {
    RecastField field;
    const std::vector<float> reaches = UnitReaches(state.range(0));
    Vector2 position{kCells * kCellSize / 2, kCells * kCellSize / 2};
    int64_t step = 0;
    for (auto _ : state) {
        const Vector2 stride = zubo::game::RotateVector({7.0f, 0.0f}, static_cast<float>(step++ % 1000) * 0.00628f);
        const Vector2 next{position.x + stride.x, position.y + stride.y};
        for (const float reach : reaches) {
            field.Mark(position, reach, RC_WALKABLE_AREA);
            field.Mark(next, reach, 1);
        }
        position = next;
    }
    benchmark::DoNotOptimize(field.compact->areas);
}

BENCHMARK(BM_GridCircleStamp)->Arg(1)->Arg(4);
BENCHMARK(BM_RecastCylinderMark)->Arg(1)->Arg(4);
BENCHMARK(BM_GridUnitWalk)->Arg(1)->Arg(4);
BENCHMARK(BM_RecastUnitWalk)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
