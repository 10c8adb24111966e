// The tile grid's line and ray queries against outside peers on 1024 x 1024 cells: LineWalkable and
// RayCast along the same segments as Detour's dtNavMeshQuery::raycast on a navigation mesh that
// Recast builds from the same cells (the walls left unwalkable), and ClampToInner against
// Boost.Geometry's clipping of the same segments to the inner box.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/battle_grids.h"
#include "bench/detour_cells.h"
#include "bench/wall_scene.h"
#include "engine/battle/angles.h"
#include "engine/battle/tiling.h"

namespace {

using zubo::Vector2;

constexpr int32_t kCells = 1024;
constexpr float kCellSize = 10.0f;

const zubo::bench::WallScene& TheScene() {
    static const zubo::bench::WallScene scene(kCells, kCellSize);
    return scene;
}

// The scene's walls as map obstacles (0x40); the grid computes its regions once.
const zubo::game::Tiling& TheGrid() {
    static const std::unique_ptr<zubo::game::Tiling> grid = [] {
        std::vector<uint8_t> tiles(TheScene().blocked.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            tiles[i] = TheScene().blocked[i] != 0 ? zubo::game::kCellMapObstacle : 0;
        }
        return zubo::bench::MakeSquareGrid(kCells, kCellSize, tiles);
    }();
    return *grid;
}

void BM_LineWalkable(benchmark::State& state) {
    const auto& pairs = TheScene().pairs;
    const zubo::game::Tiling& grid = TheGrid();
    size_t next = 0;
    int walkable = 0;
    for (auto _ : state) {
        const auto& [from, to] = pairs[next++ % pairs.size()];
        walkable += grid.LineWalkable(from, to, 0xf0) ? 1 : 0;
    }
    benchmark::DoNotOptimize(walkable);
}

// Each ray goes from the pair's first point toward its second, as far as their distance.
void BM_RayCast(benchmark::State& state) {
    const auto& pairs = TheScene().pairs;
    const zubo::game::Tiling& grid = TheGrid();
    std::vector<std::pair<float, float>> rays;
    for (const auto& [from, to] : pairs) {
        rays.push_back({zubo::game::VectorAngle(to - from), (to - from).Length()});
    }
    size_t next = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        const size_t i = next++ % pairs.size();
        sum += grid.RayCast(pairs[i].first, rays[i].first, 0xf0, 0.0f, rays[i].second).x;
    }
    benchmark::DoNotOptimize(sum);
}

void BM_DetourRaycast(benchmark::State& state) {
    const zubo::bench::WallScene& scene = TheScene();
    zubo::bench::RunDetourRaycasts(state, kCells, kCellSize, scene.blocked, scene.pairs);
}

// Segments from points around the map to points mostly outside its inner box.
const std::vector<std::pair<Vector2, Vector2>>& ClipSegments() {
    static const std::vector<std::pair<Vector2, Vector2>> segments = [] {
        std::mt19937 random(85);
        std::uniform_real_distribution<float> coordinate(-3000.0f, kCells * kCellSize + 3000.0f);
        std::vector<std::pair<Vector2, Vector2>> made(4096);
        for (auto& [reference, point] : made) {
            reference = {coordinate(random), coordinate(random)};
            point = {coordinate(random), coordinate(random)};
        }
        return made;
    }();
    return segments;
}

void BM_ClampToInner(benchmark::State& state) {
    const zubo::game::Tiling& grid = TheGrid();
    const auto& segments = ClipSegments();
    size_t next = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        const auto& [reference, point] = segments[next++ % segments.size()];
        sum += grid.ClampToInner(reference, point).x;
    }
    benchmark::DoNotOptimize(sum);
}

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<float>;
using BoostSegment = bg::model::linestring<BoostPoint>;

void BM_BoostGeometryClip(benchmark::State& state) {
    const zubo::game::Tiling& grid = TheGrid();
    const Vector2 low = grid.InnerMinimumCorner();
    const Vector2 high = grid.InnerMaximumCorner();
    const bg::model::box<BoostPoint> inner({low.x, low.y}, {high.x, high.y});
    const auto& segments = ClipSegments();
    size_t next = 0;
    float sum = 0.0f;
    std::vector<BoostSegment> pieces;
    for (auto _ : state) {
        const auto& [reference, point] = segments[next++ % segments.size()];
        pieces.clear();
        bg::intersection(inner, BoostSegment{{reference.x, reference.y}, {point.x, point.y}}, pieces);
        sum += pieces.empty() ? reference.x : pieces.front().back().x();
    }
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(BM_LineWalkable);
BENCHMARK(BM_RayCast);
BENCHMARK(BM_DetourRaycast);
BENCHMARK(BM_ClampToInner);
BENCHMARK(BM_BoostGeometryClip);

}  // namespace

BENCHMARK_MAIN();
