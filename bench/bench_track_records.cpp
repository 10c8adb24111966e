// Node key records evaluated at 10,000 places (a keyed position, quaternion and scale, linear mode),
// beside GLM doing the same sums on the same keys: a mix, a spherical blend along the shorter arc,
// its normalisation and a mix of the scales.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/compatibility.hpp>
#include <random>
#include <vector>

#include "engine/math3d/trans_info.h"
#include "engine/world/sfx/transform_key_block.h"

namespace {

// SharedKeys makes one set of random keys and evaluation places, and both benchmarks read it.
// Record copies the keys into a TransformKeyBlock, which the first benchmark evaluates; the second
// computes from the vectors directly. Each iteration visits the same 10,000 places in the same
// order, so the items per second compare directly.
constexpr uint16_t kKeys = 64;
constexpr int kEvaluations = 10000;

// Two groups of parallel vectors: positions, rotations and scales are indexed by key, at and
// fractions by evaluation. An evaluation lies between key at[i] and the key after it.
struct Keys {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> scales;
    std::vector<uint16_t> at;
    std::vector<float> fractions;
};

const Keys& SharedKeys() {
    static const Keys keys = [] {
        // The fixed seed makes the generator's sequence the same in every run.
        std::mt19937 random(256);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        // Fractions keep clear of 0 and 1, so each evaluation falls between two keys and not on
        // one.
        std::uniform_real_distribution<float> fraction(0.001f, 0.999f);
        Keys out;
        for (uint16_t k = 0; k < kKeys; ++k) {
            out.positions.emplace_back(value(random), value(random), value(random));
            out.rotations.push_back(
                glm::normalize(glm::quat(value(random), value(random), value(random), value(random))));
            // Scales lie between 0.5 and 2.5, so none is zero or negative.
            out.scales.emplace_back(1.5f + value(random), 1.5f + value(random), 1.5f + value(random));
        }
        for (int i = 0; i < kEvaluations; ++i) {
            // The remainder by 63 gives 0 to 62, so the following key, at most 63, always exists.
            out.at.push_back(static_cast<uint16_t>(random() % (kKeys - 1)));
            out.fractions.push_back(fraction(random));
        }
        return out;
    }();
    return keys;
}

zubo::world::TransformKeyBlock Record(const Keys& keys) {
    zubo::world::TransformKeyBlock form;
    // The form has all three channels marked as animated and is passed to Allocate with the key
    // count before any key is set.
    form.positionAnimated = form.rotationAnimated = form.scaleAnimated = 1;
    zubo::world::TransformKeyBlock record;
    record.Allocate(form, kKeys);
    for (uint16_t k = 0; k < kKeys; ++k) {
        const glm::vec3& p = keys.positions[k];
        const glm::quat& q = keys.rotations[k];
        const glm::vec3& s = keys.scales[k];
        record.SetPositionKey(k, {p.x, p.y, p.z});
        // The components are named one by one because the order here is x, y, z, w, whereas GLM's
        // quaternion constructor takes w first.
        record.SetRotationKey(k, {q.x, q.y, q.z, q.w});
        record.SetScaleKey(k, {s.x, s.y, s.z});
    }
    return record;
}

void BM_RecordEvaluate(benchmark::State& state) {
    const Keys& keys = SharedKeys();
    const zubo::world::TransformKeyBlock record = Record(keys);
    zubo::math3d::TransInfo pose;
    for (auto _ : state) {
        for (int i = 0; i < kEvaluations; ++i) {
            record.Evaluate(keys.at[i], keys.fractions[i], pose, false, zubo::world::TransformKeyBlock::kLinear);
            benchmark::DoNotOptimize(pose);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_RecordEvaluate);

void BM_GlmSameSums(benchmark::State& state) {
    const Keys& keys = SharedKeys();
    for (auto _ : state) {
        for (int i = 0; i < kEvaluations; ++i) {
            const uint16_t k = keys.at[i];
            const float t = keys.fractions[i];
            const glm::vec3 position = glm::mix(keys.positions[k], keys.positions[k + 1], t);
            glm::quat from = keys.rotations[k];
            glm::quat to = keys.rotations[k + 1];
            // A quaternion and its negative are the same rotation. With a dot product of -0.8,
            // negating one end makes it 0.8 and the blend takes the shorter way round.
            if (glm::dot(from, to) < 0.0f) {
                to = -to;
            }
            const glm::quat rotation = glm::normalize(glm::slerp(from, to, t));
            const glm::vec3 scale = glm::mix(keys.scales[k], keys.scales[k + 1], t);
            // Each of the three results is kept separately; otherwise the compiler could drop the
            // sums of an unused one.
            benchmark::DoNotOptimize(position);
            benchmark::DoNotOptimize(rotation);
            benchmark::DoNotOptimize(scale);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_GlmSameSums);

}  // namespace

BENCHMARK_MAIN();
