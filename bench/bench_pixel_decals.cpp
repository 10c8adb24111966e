// The merged vertices of 1,000 like pixel decals (8 vertices of 120 bytes and 36 indices each) against
// numpy's vectorised computation of the same vertices (timed by numpy itself in a python3 of the system,
// which embedding here cannot share with the engine's libraries).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/world/effects/pixel_decal_batch.h"
#include "bench/python_timing.h"

namespace {

using namespace zubo;
using namespace zubo::world;

constexpr uint32_t kDecals = kMergedDecalsPerDraw;

// Decal k turned about Y by k degrees, scaled (1 + k % 3, 1, 2), placed at (k % 40, 0, k / 40).
std::vector<MergedDecalInput> Decals() {
    std::vector<MergedDecalInput> decals(kDecals);
    for (uint32_t k = 0; k < kDecals; ++k) {
        const float turn = static_cast<float>(k) * 0.0174533f;
        const float sx = 1.0f + static_cast<float>(k % 3);
        const float sz = 2.0f;
        Matrix& m = decals[k].world;
        m(0, 0) = std::cos(turn) * sx;
        m(0, 2) = -std::sin(turn) * sx;
        m(2, 0) = std::sin(turn) * sz;
        m(2, 2) = std::cos(turn) * sz;
        m.SetTranslation({static_cast<float>(k % 40), 0.0f, static_cast<float>(k / 40)});
        decals[k].uvRect = {0.0f, 0.5f, 0.25f, 1.0f};
        decals[k].color = {1.0f, 0.5f, 0.25f, 0.75f};
    }
    return decals;
}

void BM_MergedDecalVertices(benchmark::State& state) {
    const std::vector<MergedDecalInput> decals = Decals();
    std::vector<MergedDecalVertex> vertices(size_t{kDecals} * kDecalCubeVertices);
    std::vector<uint16_t> indices(size_t{kDecals} * kDecalCubeIndices);
    for (auto _ : state) {
        BuildMergedDecalVertices(decals, vertices.data(), indices.data());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDecals);
}

// The same vertices: corners through each world matrix, its Y row, the rectangle, the inverse's rows and
// the colour in one (n, 8, 30) float32 array, and the cube's indices plus 8k.
void BM_NumpyMergedDecalVertices(benchmark::State& state) {
    const double seconds = zubo::bench::PythonSeconds(
        "/usr/bin/python3 -c \"\n"
        "import timeit, numpy as np\n"
        "n = 1000\n"
        "k = np.arange(n)\n"
        "turn = k.astype(np.float32) * np.float32(0.0174533)\n"
        "sx = np.float32(1) + (k % 3).astype(np.float32)\n"
        "w = np.zeros((n, 4, 4), np.float32)\n"
        "w[:, 0, 0] = np.cos(turn) * sx; w[:, 0, 2] = -np.sin(turn) * sx\n"
        "w[:, 2, 0] = np.sin(turn) * 2; w[:, 2, 2] = np.cos(turn) * 2\n"
        "w[:, 1, 1] = 1; w[:, 3, 3] = 1; w[:, 3, 0] = k % 40; w[:, 3, 2] = k // 40\n"
        "corners = np.array([[.5,.5,.5,1],[.5,-.5,.5,1],[-.5,-.5,.5,1],[-.5,.5,.5,1],"
        "[.5,.5,-.5,1],[.5,-.5,-.5,1],[-.5,-.5,-.5,1],[-.5,.5,-.5,1]], np.float32)\n"
        "cube = np.array([0,1,2,0,2,3,4,6,5,4,7,6,4,5,1,4,1,0,3,2,6,3,6,7,1,5,6,1,6,2,4,0,3,4,3,7], np.uint16)\n"
        "rect = np.array([0, .5, .25, 1], np.float32); colour = np.array([1, .5, .25, .75], np.float32)\n"
        "def build():\n"
        "    out = np.empty((n, 8, 30), np.float32)\n"
        "    out[:, :, 0:3] = np.einsum('cj,njk->nck', corners, w)[:, :, :3]\n"
        "    out[:, :, 3:6] = w[:, None, 1, :3]\n"
        "    out[:, :, 6:10] = rect\n"
        "    out[:, :, 10:26] = np.linalg.inv(w).reshape(n, 1, 16)\n"
        "    out[:, :, 26:30] = colour\n"
        "    indices = (cube[None, :] + (8 * k)[:, None]).astype(np.uint16)\n"
        "    return out, indices\n"
        "print(min(timeit.repeat(build, number=50, repeat=5)) / 50)\n"
        "\"");
    zubo::bench::ReportPeerSeconds(state, seconds, kDecals, "numpy could not be timed");
}

BENCHMARK(BM_MergedDecalVertices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumpyMergedDecalVertices)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
