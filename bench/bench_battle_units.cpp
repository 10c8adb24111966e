// One battlefield step of many walking units against Detour's crowd update with as many agents on
// the same open ground.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/detour_cells.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/map_file.h"
#include "engine/battle/map_header.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"

namespace zubo::bench {
namespace {

constexpr float kCellSize = 16.0f;
constexpr float kStepMs = 1000.0f / 30.0f + 0.01f;

// An open square map file of side x side cells of 16 from (0, 0).
std::vector<uint8_t> OpenMapFile(int32_t side) {
    game::MapHeader header{};
    header.magic = game::kMapMagic;
    header.version = 6;
    header.maxX = static_cast<int32_t>(side * kCellSize);
    header.maxY = header.maxX;
    header.tileCellSize = static_cast<int32_t>(kCellSize);
    header.tileWidth = side;
    header.tileHeight = side;
    header.heightCellFormat = 1;
    header.heightCellSize = static_cast<float>(header.maxX);
    header.heightWidth = 2;
    header.heightHeight = 2;
    header.terrainWidth = 1;
    header.terrainHeight = 1;
    header.firstSearchCapacity = 1;
    header.secondSearchCapacity = 1;
    header.strategyWidth = 1;
    header.strategyHeight = 1;
    std::vector<uint8_t> file(game::MapFileSize(header).value_or(sizeof(header)), 0);
    std::memcpy(file.data(), &header, sizeof(header));
    return file;
}

Vector2 RandomPoint(std::mt19937& random, int32_t side) {
    std::uniform_real_distribution<float> along(64.0f, side * kCellSize - 64.0f);
    return {along(random), along(random)};
}

// Args: grid side, units, layers (1: one radius and no extra layer; 4: three radii, a layer each).
void BM_UnitsUpdate(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    const auto count = static_cast<int32_t>(state.range(1));
    const bool layered = state.range(2) == 4;
    const std::vector<uint8_t> map = OpenMapFile(side);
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
        record.radius = layered ? kRadii[id % 3] : 16;
        record.dynamic_obstacle_group = 1;
        field.AddUnit(record);
        field.FindUnit(id)->MoveTo(RandomPoint(random, side));
    }
    state.counters["layers"] = static_cast<double>(field.Grid()->LayerCount());
    for (auto _ : state) {
        field.Update(kStepMs);
        for (const auto& [id, unit] : field.Units()) {
            if (unit->State() == game::kStateStop) {
                unit->MoveTo(RandomPoint(random, side));
            }
        }
        field.CleanupMovementInfoPool();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Args: grid side, agents.
void BM_DetourCrowdUpdate(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    const auto count = static_cast<int32_t>(state.range(1));
    DetourCellMesh detour(side, kCellSize, std::vector<uint8_t>(static_cast<size_t>(side) * side, 0));
    dtCrowd* crowd = dtAllocCrowd();
    if (!detour.built || !crowd->init(count, 16.0f, detour.mesh)) {
        dtFreeCrowd(crowd);
        state.SkipWithError("Detour could not build the crowd");
        return;
    }
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float* extents = crowd->getQueryExtents();
    std::mt19937 random(11);
    const auto nearest = [&](Vector2 at, dtPolyRef& ref, float point[3]) {
        const float position[3] = {at.x, 1.0f, at.y};
        detour.query->findNearestPoly(position, extents, filter, &ref, point);
    };
    dtCrowdAgentParams params{};
    params.radius = 16.0f;
    params.height = 2.0f;
    params.maxAcceleration = 2000.0f;
    params.maxSpeed = 300.0f;
    params.collisionQueryRange = 16.0f * 12.0f;
    params.pathOptimizationRange = 16.0f * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
    params.separationWeight = 2.0f;
    for (int32_t i = 0; i < count; ++i) {
        dtPolyRef ref = 0;
        float point[3];
        nearest(RandomPoint(random, side), ref, point);
        const int agent = crowd->addAgent(point, &params);
        nearest(RandomPoint(random, side), ref, point);
        crowd->requestMoveTarget(agent, ref, point);
    }
    for (auto _ : state) {
        crowd->update(1.0f / 30.0f, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * count);
    dtFreeCrowd(crowd);
}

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
