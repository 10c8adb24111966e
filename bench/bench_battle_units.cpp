// One battlefield step of many walking units against Detour's crowd update with as many agents on
// the same open ground.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/battle_grids.h"
#include "bench/detour_crowd.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"

namespace zubo::bench {
namespace {

// Times one movement step of a crowd on a square of open cells, once with the game's BattleField
// and once with Detour's crowd. Each benchmark places its units or agents at random points with
// random targets before the loop, and then times only the steps. Both draw from the same seed in
// the same order, start then target, so unit i and agent i begin with the same trip.
constexpr float kCellSize = 16.0f;
// About 33.34 ms. BattleField takes milliseconds, while the crowd below takes its 1/30 in seconds.
constexpr float kStepMs = 1000.0f / 30.0f + 0.01f;

Vector2 RandomPoint(std::mt19937& random, int32_t side) {
    // Keeps points 64 units, or four cells, away from the edges: for side 512 the range is 64 to
    // 8128.
    std::uniform_real_distribution<float> along(64.0f, side * kCellSize - 64.0f);
    return {along(random), along(random)};
}

// Args: grid side, units, layers (1: one radius and no extra layer; 4: three radii, a layer each).
void BM_UnitsUpdate(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    const auto count = static_cast<int32_t>(state.range(1));
    const bool layered = state.range(2) == 4;
    const std::vector<uint8_t> map = SquareMapFile(side, kCellSize);
    game::BattleField field("bench", map, layered ? 1 : 0, {});
    if (!field.Initialized()) {
        state.SkipWithError("the map did not load");
        return;
    }
    field.InitRandomSeed(7);
    std::mt19937 random(11);
    constexpr int32_t kRadii[] = {6, 16, 32};
    for (int32_t id = 0; id < count; ++id) {
        game::UnitRegistrationInfo record;
        record.id = id;
        const Vector2 at = RandomPoint(random, side);
        record.x = at.x;
        record.z = at.y;
        // Cycles through the three radii by id: of 500 units, 167 get 6, 167 get 16 and 166 get
        // 32.
        record.radius = layered ? kRadii[id % 3] : 16;
        record.dynamic_obstacle_group = 1;
        field.AddUnit(record);
        // The unit is looked up by id, so it has to be added first.
        field.FindUnit(id)->MoveTo(RandomPoint(random, side));
    }
    // Reports the layers the grid really holds, to check against the third argument.
    state.counters["layers"] = static_cast<double>(field.Grid()->LayerCount());
    for (auto _ : state) {
        field.Update(kStepMs);
        for (const auto& [id, unit] : field.Units()) {
            // A unit that has stopped gets a new target, so the load does not fade as iterations
            // go by. This scan is part of the measured time.
            if (unit->State() == game::kStateStop) {
                unit->MoveTo(RandomPoint(random, side));
            }
        }
        field.CleanupMovementInfoPool();
    }
    // Counts one item per unit and step, as the crowd benchmark does per agent, so the two rates
    // compare directly.
    state.SetItemsProcessed(state.iterations() * count);
}

// Args: grid side, agents.
void BM_DetourCrowdUpdate(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    const auto count = static_cast<int32_t>(state.range(1));
    DetourCellMesh detour(side, kCellSize, std::vector<uint8_t>(static_cast<size_t>(side) * side, 0));
    std::mt19937 random(11);
    std::vector<Vector2> starts;
    std::vector<Vector2> targets;
    for (int32_t i = 0; i < count; ++i) {
        starts.push_back(RandomPoint(random, side));
        targets.push_back(RandomPoint(random, side));
    }
    CrowdOnMesh agents(detour, starts, targets);
    if (!agents.built) {
        state.SkipWithError("Detour could not build the crowd");
        return;
    }
    dtCrowd* crowd = agents.crowd;
    for (auto _ : state) {
        crowd->update(1.0f / 30.0f, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Gives 2 * 3 * 2 = 12 runs; the sides and counts match those of CrowdArguments, so each crowd run
// has two counterparts here.
void UnitArguments(benchmark::internal::Benchmark* bench) {
    for (const int64_t side : {512, 1024}) {
        for (const int64_t units : {500, 2000, 5000}) {
            for (const int64_t layers : {1, 4}) {
                bench->Args({side, units, layers});
            }
        }
    }
}

void CrowdArguments(benchmark::internal::Benchmark* bench) {
    for (const int64_t side : {512, 1024}) {
        for (const int64_t agents : {500, 2000, 5000}) {
            bench->Args({side, agents});
        }
    }
}

BENCHMARK(BM_UnitsUpdate)->Apply(UnitArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetourCrowdUpdate)->Apply(CrowdArguments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zubo::bench

BENCHMARK_MAIN();
