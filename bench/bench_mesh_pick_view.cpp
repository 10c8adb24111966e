// A pick view of 10,000 triangles (a rippled sheet) answering segments through it, the first
// triangle in index order that each meets; beside Embree (libembree-dev) finding the nearest hit of
// the same segments over the same triangles. Counter: the share of segments that hit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/world/model/mesh_pick_view.h"
#include "tests/engine/world/model/triangle_peers.h"

namespace {

constexpr int kSide = 71;    // 70 x 70 cells (9,800 triangles) ...
constexpr int kExtra = 100;  // ... and 200 more in a strip past the sheet's edge: 10,000

struct Sheet {
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<zubo::Segment> rays;
};

const Sheet& TheSheet() {
    static const Sheet sheet = [] {
        Sheet made;
        const auto add = [&](float x, float z) {
            made.positions.insert(made.positions.end(), {x, 0.3f * std::sin(x * 0.7f) * std::cos(z * 0.5f), z});
            return static_cast<uint16_t>(made.positions.size() / 3 - 1);
        };
        std::vector<uint16_t> grid;
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                grid.push_back(add(static_cast<float>(column), static_cast<float>(row)));
            }
        }
        for (int row = 0; row + 1 < kSide; ++row) {
            for (int column = 0; column + 1 < kSide; ++column) {
                const uint16_t a = grid[row * kSide + column];
                const uint16_t b = grid[row * kSide + column + 1];
                const uint16_t c = grid[(row + 1) * kSide + column + 1];
                const uint16_t d = grid[(row + 1) * kSide + column];
                made.indices.insert(made.indices.end(), {a, b, c, a, c, d});
            }
        }
        for (int i = 0; i < kExtra; ++i) {
            const float x = 75.0f + static_cast<float>(i);
            const uint16_t a = add(x, 0), b = add(x + 1, 0), c = add(x + 1, 1), d = add(x, 1);
            made.indices.insert(made.indices.end(), {a, b, c, a, c, d});
        }
        std::mt19937 random(181);
        std::uniform_real_distribution<float> across(-10.0f, 90.0f);
        for (int i = 0; i < 1000; ++i) {
            const float x = across(random);
            const float z = across(random);
            made.rays.push_back({{x, 5.0f, z}, {across(random) * 0.05f, -10.0f, across(random) * 0.05f}});
        }
        return made;
    }();
    return sheet;
}

void BM_PickViewHitBySegment(benchmark::State& state) {
    const Sheet& sheet = TheSheet();
    const zubo::world::MeshPickView view(sheet.positions.data(), sheet.indices.data(),
                                         static_cast<uint32_t>(sheet.positions.size() / 3),
                                         static_cast<uint32_t>(sheet.indices.size() / 3), nullptr, nullptr);
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const zubo::Segment& ray : sheet.rays) {
            float t = 1.0f;
            hits += view.HitBySegment(ray, zubo::Matrix::Identity(), t) ? 1 : 0;
        }
    }
    state.counters["triangles"] = static_cast<double>(sheet.indices.size() / 3);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(sheet.rays.size());
}
BENCHMARK(BM_PickViewHitBySegment)->Unit(benchmark::kMillisecond);

void BM_EmbreeNearestHit(benchmark::State& state) {
    const Sheet& sheet = TheSheet();
    const zubo::world::testing::EmbreeTriangles embree(sheet.positions, sheet.indices);
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const zubo::Segment& ray : sheet.rays) {
            hits += embree.Intersect(ray).Found() ? 1 : 0;
        }
    }
    state.counters["triangles"] = static_cast<double>(sheet.indices.size() / 3);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(sheet.rays.size());
}
BENCHMARK(BM_EmbreeNearestHit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
