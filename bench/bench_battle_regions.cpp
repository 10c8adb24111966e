// The tile grid's coarse labels of a 1024 x 1024 grid against Boost Graph's connected_components on
// the same 4-connected open cells (the graph is built once, outside the timing), and the fine
// partition (clearance and watershed) against Recast's rcBuildDistanceField and rcBuildRegions on a
// compact heightfield of one walkable span per open cell; the same pair on a board of single-cell
// regions beside one open square, the map made to cost, and the records and routes of that board.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/connected_components.hpp>
#include <cstdint>
#include <random>
#include <recastnavigation/Recast.h>
#include <vector>

#include "bench/recast_cells.h"
#include "engine/battle/region_data.h"

namespace {

using zubo::game::RegionGrid;

// Rooms of 30 cells between walls with doors, and scattered pillars; the outer ring is a wall.
std::vector<uint8_t> MakeCells(int32_t side) {
    std::mt19937 random(143);
    std::vector<uint8_t> cells(static_cast<size_t>(side) * side, 0);
    for (int32_t row = 0; row < side; ++row) {
        for (int32_t column = 0; column < side; ++column) {
            const bool ring = row == 0 || column == 0 || row == side - 1 || column == side - 1;
            const bool wall = (row % 30 == 0 && column % 30 > 4) || (column % 30 == 0 && row % 30 > 4);
            if (ring || wall || random() % 50 == 0) {
                cells[static_cast<size_t>(row) * side + column] = random() % 3 == 0 ? 0x40 : 0x80;
            }
        }
    }
    return cells;
}

void CoarseLabels(benchmark::State& state) {
    constexpr int32_t kSide = 1024;
    const std::vector<uint8_t> cells = MakeCells(kSide);
    std::vector<uint16_t> labels;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zubo::game::LabelCoarseRegions(cells, kSide, kSide, labels));
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(CoarseLabels)->Unit(benchmark::kMillisecond);

void BoostConnectedComponents(benchmark::State& state) {
    constexpr int32_t kSide = 1024;
    const std::vector<uint8_t> cells = MakeCells(kSide);
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;
    Graph graph(cells.size());
    for (int32_t index = 0; index < kSide * kSide; ++index) {
        if (cells[index] > 31) {
            continue;
        }
        if (index + 1 < kSide * kSide && cells[index + 1] <= 31) {
            boost::add_edge(index, index + 1, graph);
        }
        if (index + kSide < kSide * kSide && cells[index + kSide] <= 31) {
            boost::add_edge(index, index + kSide, graph);
        }
    }
    std::vector<int> components(cells.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(boost::connected_components(graph, components.data()));
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BoostConnectedComponents)->Unit(benchmark::kMillisecond);

void FineRegions(benchmark::State& state) {
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> cells = MakeCells(side);
    const RegionGrid grid{cells, side, side, 1.0f, {0.5f, 0.5f}};
    std::vector<uint16_t> blurred, regions;
    for (auto _ : state) {
        const uint16_t deepest = zubo::game::ComputeClearance(grid, blurred);
        benchmark::DoNotOptimize(zubo::game::GrowFineRegions(grid, blurred, deepest, regions));
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(FineRegions)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// A checkerboard of open cells beside an open square a fifth of the side wide.
std::vector<uint8_t> MakeBoard(int32_t side) {
    std::vector<uint8_t> cells(static_cast<size_t>(side) * side, 0x80);
    for (int32_t row = 1; row < side - 1; ++row) {
        for (int32_t column = 1; column < side - 1; ++column) {
            const bool square = row < side / 5 && column < side / 5;
            cells[static_cast<size_t>(row) * side + column] = square || (row + column) % 2 == 0 ? 0 : 0x80;
        }
    }
    return cells;
}

void FineRegionsOfABoard(benchmark::State& state) {
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> cells = MakeBoard(side);
    const RegionGrid grid{cells, side, side, 1.0f, {0.5f, 0.5f}};
    zubo::game::RegionData data;
    for (auto _ : state) {
        zubo::game::ComputeFineRegions(grid, data);
        benchmark::DoNotOptimize(data.regionCount);
    }
    state.counters["regions"] = data.regionCount;
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(FineRegionsOfABoard)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

// Recast's distance field and regions on a compact heightfield of one walkable span per open cell.
void RecastRegionsOf(benchmark::State& state, std::vector<uint8_t> (*make)(int32_t)) {
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> cells = make(side);
    rcContext context(false);
    rcCompactHeightfield* compact = zubo::bench::BuildCellField(context, side, 1.0f, cells);
    for (auto _ : state) {
        rcBuildDistanceField(&context, *compact);
        benchmark::DoNotOptimize(rcBuildRegions(&context, *compact, 0, 0, 0));
    }
    rcFreeCompactHeightfield(compact);
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK_CAPTURE(RecastRegionsOf, Rooms, MakeCells)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecastRegionsOf, Board, MakeBoard)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
