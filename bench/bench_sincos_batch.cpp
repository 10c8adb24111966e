// The batch sine and cosine against glibc's sincosf over the same angles, as an armature sums them
// (within a few turns): 30 angles (one armature's bones) and 3,000 (a hundred armatures).
// Run pinned to one core (taskset -c N), with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true to alternate them; ns_per_angle is the figure to compare.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/math/sin_cos_batch.h"

namespace {

std::vector<float> angles(int count) {
    std::vector<float> out(count);
    uint32_t state = 12345;
    for (float& angle : out) {
        state = state * 1664525u + 1013904223u;
        angle = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 8.0f * 3.14159265f;
    }
    return out;
}

void report(benchmark::State& state, int count) {
    state.counters["ns_per_angle"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SinCosBatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> x = angles(count);
    std::vector<float> sines(count);
    std::vector<float> cosines(count);
    for (auto _ : state) {
        mirel2d::sinCosBatch(x.data(), count, sines.data(), cosines.data());
        benchmark::DoNotOptimize(sines.data());
        benchmark::DoNotOptimize(cosines.data());
        benchmark::ClobberMemory();
    }
    report(state, count);
}
BENCHMARK(BM_SinCosBatch)->Arg(30)->Arg(3000);

void BM_GlibcSincosf(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> x = angles(count);
    std::vector<float> sines(count);
    std::vector<float> cosines(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            ::sincosf(x[i], &sines[i], &cosines[i]);
        }
        benchmark::DoNotOptimize(sines.data());
        benchmark::DoNotOptimize(cosines.data());
        benchmark::ClobberMemory();
    }
    report(state, count);
}
BENCHMARK(BM_GlibcSincosf)->Arg(30)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
