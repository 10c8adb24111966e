// The spline track's vector spline evaluated at 10,000 times, and a whole track baked at 33.33 ms, beside
// Eigen's spline module (a cubic spline interpolating the same keys at their times) evaluating the same
// parameters and the same samples.
#include <benchmark/benchmark.h>

#include <random>
#include <unsupported/Eigen/Splines>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_sampled.h"
#include "engine/world/sfx/track_spline.h"
#include "engine/world/sfx/vector_spline.h"

namespace {

// Fits two kinds of spline to one fixed set of random keys and times them on matching work: single
// evaluations at shared random times, then a bake at a constant step. The keys are drawn once and
// reused by all four benchmarks, and fitting stays outside the timed loops. The engine's spline is
// queried in milliseconds and Eigen's by a parameter from 0 to 1, so the Eigen loops also pay for
// scaling the time.
constexpr int kKeys = 64;
constexpr int kEvaluations = 10000;
constexpr float kStepMs = 33.33f;

using EigenSpline = Eigen::Spline<float, 3>;

struct Keys {
    std::vector<float> times;
    std::vector<zubo::Vector3> positions;
    std::vector<float> queries;
};

const Keys& SharedKeys() {
    static const Keys keys = [] {
        // The fixed seed repeats the same keys on each run, and gaps of at least 50 ms keep the
        // times strictly increasing from 0.
        std::mt19937 random(172);
        std::uniform_real_distribution<float> value(-5.0f, 5.0f);
        std::uniform_real_distribution<float> gap(50.0f, 150.0f);
        Keys out;
        float t = 0.0f;
        for (int k = 0; k < kKeys; ++k) {
            out.times.push_back(t);
            out.positions.push_back({value(random), value(random), value(random)});
            t += gap(random);
        }
        std::uniform_real_distribution<float> when(0.0f, out.times.back());
        for (int i = 0; i < kEvaluations; ++i) {
            out.queries.push_back(when(random));
        }
        return out;
    }();
    return keys;
}

EigenSpline FitEigen(const Keys& keys, Eigen::RowVectorXf& parameters) {
    Eigen::MatrixXf points(3, kKeys);
    parameters.resize(kKeys);
    for (int k = 0; k < kKeys; ++k) {
        points.col(k) << keys.positions[k].x, keys.positions[k].y, keys.positions[k].z;
        // Puts the first key at 0 and the last at 1, the range the callers query, while uneven
        // gaps keep their proportions.
        parameters(k) = keys.times[k] / keys.times.back();
    }
    return Eigen::SplineFitting<EigenSpline>::Interpolate(points, 3, parameters);
}

void BM_TnsEvaluate(benchmark::State& state) {
    const Keys& keys = SharedKeys();
    zubo::world::CVectorSplineDataTNS spline;
    for (int k = 0; k < kKeys; ++k) {
        spline.AddKey(keys.times[k], keys.positions[k]);
    }
    spline.CalcTangents();
    zubo::Vector3 out;
    for (auto _ : state) {
        for (const float t : keys.queries) {
            spline.GetValue(out, t);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_TnsEvaluate);

void BM_EigenEvaluate(benchmark::State& state) {
    const Keys& keys = SharedKeys();
    Eigen::RowVectorXf parameters;
    const EigenSpline spline = FitEigen(keys, parameters);
    const float span = keys.times.back();
    for (auto _ : state) {
        for (const float t : keys.queries) {
            benchmark::DoNotOptimize(spline(t / span));
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_EigenEvaluate);

void BM_SplineTrackBake(benchmark::State& state) {
    const Keys& keys = SharedKeys();
    auto* track = static_cast<zubo::world::TrackSpline*>(
        zubo::world::TrackFactory::Instance().CreateTrackOfType(zubo::world::TrackBase::kSpline));
    for (int k = 0; k < kKeys; ++k) {
        // AddKey hands back the new key's place through index, which SetKeyTransform then needs.
        uint16_t index = 0;
        track->AddKey(keys.times[k], index);
        track->SetKeyTransform(
            index, zubo::Matrix::MakeTranslation(keys.positions[k].x, keys.positions[k].y, keys.positions[k].z), 1);
    }
    // The bake takes its step from this process-wide setting, so it is set before the loop and
    // returned to 0 afterwards; otherwise later code would inherit it.
    zubo::FrameTimeControl::Instance().SetFixedFrameTime(kStepMs);
    for (auto _ : state) {
        zubo::world::TrackSampled* baked = track->Bake();
        benchmark::DoNotOptimize(baked);
        baked->Release();
    }
    zubo::FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
    track->Release();
}
BENCHMARK(BM_SplineTrackBake);

void BM_EigenBake(benchmark::State& state) {
    const Keys& keys = SharedKeys();
    Eigen::RowVectorXf parameters;
    const EigenSpline spline = FitEigen(keys, parameters);
    const float span = keys.times.back();
    // Counts whole steps, plus one more if at least about 1 ms is left over: a span of 100 gives
    // 132.33 / 33.33, cut to 3 samples, and a span of 101 gives 133.33 / 33.33, cut to 4.
    const int samples = static_cast<int>((kStepMs + span - 1.0f) / kStepMs);
    std::vector<float> baked;
    for (auto _ : state) {
        // Clearing keeps the capacity, so iterations after the first need no allocation.
        baked.clear();
        float t = 0.0f;
        for (int k = 0; k < samples; ++k, t += kStepMs) {
            // The last sample takes the very end of the curve, whatever its stored time. With a
            // span of 100 the three parameters are 0, 0.3333 and 1.
            const EigenSpline::PointType p = spline(k + 1 == samples ? 1.0f : t / span);
            baked.insert(baked.end(), {t, p(0), p(1), p(2)});
        }
        benchmark::DoNotOptimize(baked.data());
    }
}
BENCHMARK(BM_EigenBake);

}  // namespace

BENCHMARK_MAIN();
