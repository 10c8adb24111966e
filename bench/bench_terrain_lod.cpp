// The index lists of a 7 x 7 block of 64-cell chunks at every level (each chunk at its level, its sides
// stitched to its neighbours') beside a plain loop writing every chunk's full-resolution grid indices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/terrain/chunk_grid.h"
#include "engine/terrain/chunk_lod_indices.h"

namespace {

using zubo::terrain::LevelRecord;

// Both benchmarks walk the same 49 chunks and hand each chunk's finished index list to
// DoNotOptimize. In the first, LevelAt supplies a chunk's own level and those of its four
// neighbours, StitchLevels combines them, and BuildLodIndices fills the list and returns a count
// that is summed. The second writes two triangles per cell by plain arithmetic and consults no
// level. One iteration is one whole block in either case, so their times compare directly.
constexpr int32_t kGrid = 64;
constexpr int32_t kBlock = 7;

// Levels falling off by distance from the block's centre chunk.
int32_t LevelAt(int32_t column, int32_t row) {
    // The larger of the two offsets makes square rings around chunk (3, 3). Column 0, row 5 has
    // offsets 3 and 2, so it is in ring 3 and gets 64 >> 3 = 8; rings 0 to 2 get 64, 32 and 16.
    const int32_t ring = std::max(std::abs(column - kBlock / 2), std::abs(row - kBlock / 2));
    return std::max(1, kGrid >> ring);
}

void BM_BlockLodIndices(benchmark::State& state) {
    std::vector<uint16_t> out;
    size_t triangles = 0;
    for (auto _ : state) {
        for (int32_t row = 0; row < kBlock; ++row) {
            for (int32_t column = 0; column < kBlock; ++column) {
                const int32_t own = LevelAt(column, row);
                // The order is row - 1, column + 1, row + 1, column - 1. At the block's rim the
                // chunk's own level stands in for the absent neighbour.
                const int32_t neighbours[4] = {
                    row > 0 ? LevelAt(column, row - 1) : own, column + 1 < kBlock ? LevelAt(column + 1, row) : own,
                    row + 1 < kBlock ? LevelAt(column, row + 1) : own, column > 0 ? LevelAt(column - 1, row) : own};
                const int32_t* sides[4] = {&neighbours[0], &neighbours[1], &neighbours[2], &neighbours[3]};
                triangles +=
                    zubo::terrain::BuildLodIndices(kGrid, zubo::terrain::StitchLevels(own, sides, false), 0, out);
                benchmark::DoNotOptimize(out.data());
            }
        }
    }
    // The sum runs over every iteration, so dividing by their number gives the figure for one
    // block.
    state.counters["triangles_per_block"] = static_cast<double>(triangles) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BlockLodIndices);

void BM_BlockFullResolution(benchmark::State& state) {
    std::vector<uint16_t> out;
    for (auto _ : state) {
        for (int32_t chunk = 0; chunk < kBlock * kBlock; ++chunk) {
            // clear() keeps the capacity, so only the first chunk pays for growing the vector.
            out.clear();
            for (int32_t row = 0; row < kGrid; ++row) {
                for (int32_t col = 0; col < kGrid; ++col) {
                    // A row has 65 vertices for its 64 cells. Row 1, column 2 gives a = 67 and c =
                    // 132, hence triangles 67, 68, 132 and 68, 133, 132. The last vertex is 65 *
                    // 65 - 1 = 4224, well within 16 bits.
                    const auto a = static_cast<uint16_t>(row * (kGrid + 1) + col);
                    const auto c = static_cast<uint16_t>(a + kGrid + 1);
                    out.insert(out.end(), {a, static_cast<uint16_t>(a + 1), c, static_cast<uint16_t>(a + 1),
                                           static_cast<uint16_t>(c + 1), c});
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_BlockFullResolution);

}  // namespace

BENCHMARK_MAIN();
