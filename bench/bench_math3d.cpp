#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace {

constexpr int kBatch = 1024;

std::vector<zubo::Matrix> MakeMatrices() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<zubo::Matrix> matrices(kBatch);
    for (auto& m : matrices) {
        for (int i = 0; i < 16; ++i) {
            m.Data()[i] = value(random);
        }
        // Diagonally dominant, so every matrix has an inverse.
        for (int i = 0; i < 4; ++i) {
            m.m[i][i] += 4.0f;
        }
    }
    return matrices;
}

std::vector<zubo::Vector3> MakePoints() {
    std::mt19937 random(8);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    std::vector<zubo::Vector3> points(kBatch);
    for (auto& p : points) {
        p = {value(random), value(random), value(random)};
    }
    return points;
}

void BM_MatrixMultiply(benchmark::State& state) {
    const auto matrices = MakeMatrices();
    zubo::Matrix out;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            zubo::Matrix::Multiply(out, matrices[i], matrices[(i + 1) % kBatch]);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MatrixMultiply);

void BM_MatrixInverse(benchmark::State& state) {
    const auto matrices = MakeMatrices();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            zubo::Matrix m = matrices[i];
            benchmark::DoNotOptimize(m.Inverse());
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MatrixInverse);

void BM_TransformPoint(benchmark::State& state) {
    const zubo::Matrix m = MakeMatrices()[0];
    const auto points = MakePoints();
    for (auto _ : state) {
        for (const auto& p : points) {
            zubo::Vector3 q = p;
            benchmark::DoNotOptimize(q.TransformPoint(m));
            benchmark::DoNotOptimize(q);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TransformPoint);

void BM_TransformAffine(benchmark::State& state) {
    const zubo::Matrix m = MakeMatrices()[0];
    const auto points = MakePoints();
    for (auto _ : state) {
        for (const auto& p : points) {
            benchmark::DoNotOptimize(p * m);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TransformAffine);

void BM_QuaternionSlerp(benchmark::State& state) {
    const zubo::Quaternion a(0.1f, 0.2f, 0.3f, 0.927f);
    const zubo::Quaternion b(-0.5f, 0.5f, 0.5f, 0.5f);
    float u = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zubo::Quaternion::Slerp(a, b, u));
        u = u > 1.0f ? 0.0f : u + 0.001f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuaternionSlerp);

}  // namespace

BENCHMARK_MAIN();
