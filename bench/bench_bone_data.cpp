// The bone data of a 128-bone palette (rotation quaternion, translation and uniform scale per bone)
// made from row-vector bone matrices, against Eigen decomposing the same affine matrices.
#include <benchmark/benchmark.h>

#include <Eigen/Geometry>
#include <random>
#include <vector>

#include "engine/world/model_objects/bone_data.h"

namespace {

// Times two ways of turning 128 bone transforms into BoneData records. Both benchmarks take their
// input from Affines, whose fixed seed gives them the same transforms. BM_FillBoneData copies them
// into zubo matrices before the timed loop, while BM_EigenDecomposition reads them directly. Each
// overwrites one output vector on every iteration and counts bones as items.
constexpr int kBones = 128;

std::vector<Eigen::Affine3f> Affines() {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> any(-10.0f, 10.0f);
    std::vector<Eigen::Affine3f> affines;
    for (int i = 0; i < kBones; ++i) {
        Eigen::Affine3f affine = Eigen::Affine3f::Identity();
        affine.translate(Eigen::Vector3f(any(random), any(random), any(random)));
        // The axis keeps y at 1, so its length is at least 1 and normalized() never divides by
        // zero.
        affine.rotate(Eigen::AngleAxisf(any(random), Eigen::Vector3f(any(random), 1.0f, any(random)).normalized()));
        affine.scale(1.5f);
        affines.push_back(affine);
    }
    return affines;
}

void BM_FillBoneData(benchmark::State& state) {
    std::vector<zubo::Matrix> matrices;
    for (const Eigen::Affine3f& affine : Affines()) {
        zubo::Matrix m = zubo::Matrix::Identity();
        for (int r = 0; r < 3; ++r) {
            // Eigen's linear part acts on column vectors, so its column r becomes row r of the
            // row-vector matrix, and the translation goes to row 3.
            for (int c = 0; c < 3; ++c)
                m.m[r][c] = affine.linear()(c, r);
            m.m[3][r] = affine.translation()(r);
        }
        matrices.push_back(m);
    }
    // An identity palette: entry i names matrix i. The indices end at 127, so they fit a byte.
    std::vector<uint8_t> palette(kBones);
    for (int i = 0; i < kBones; ++i)
        palette[i] = static_cast<uint8_t>(i);
    std::vector<zubo::world::BoneData> out(kBones);
    for (auto _ : state) {
        zubo::world::FillBoneData(palette.data(), kBones, matrices.data(), kBones, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_FillBoneData);

void BM_EigenDecomposition(benchmark::State& state) {
    const std::vector<Eigen::Affine3f> affines = Affines();
    std::vector<zubo::world::BoneData> out(kBones);
    for (auto _ : state) {
        for (int i = 0; i < kBones; ++i) {
            // Column 0 is a rotated unit axis times the uniform scale, so its norm is that scale,
            // 1.5 here. Dividing by it leaves the pure rotation that the quaternion conversion
            // needs; with a different scale per axis one column would not be enough.
            const float scale = affines[i].linear().col(0).norm();
            const Eigen::Quaternionf q(Eigen::Matrix3f(affines[i].linear() / scale));
            zubo::world::BoneData& bone = out[i];
            bone.rotation[0] = q.x();
            bone.rotation[1] = q.y();
            bone.rotation[2] = q.z();
            bone.rotation[3] = q.w();
            for (int c = 0; c < 3; ++c)
                bone.translation[c] = affines[i].translation()(c);
            bone.scale = scale;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_EigenDecomposition);

}  // namespace

BENCHMARK_MAIN();
