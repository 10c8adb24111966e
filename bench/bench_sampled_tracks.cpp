// 10,000 sampled tracks of one shared 64-key record (position, quaternion, scale) advanced a frame each,
// beside GLM doing the same on the same keys: the clock moved and wrapped, the key found from the last
// one, the three channels blended and the output matrix built.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/compatibility.hpp>
#include <random>
#include <vector>

#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_sampled.h"

namespace {

constexpr uint16_t kKeys = 64;
// Times run from 0 to 63 * 50 = 3150 ms, with about three frames of 16.67 ms to each key interval.
constexpr int kTracks = 10000;
constexpr float kFrameMs = 16.666666f;
constexpr float kKeyStepMs = 50.0f;

struct Keys {
    std::vector<float> times;
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> scales;
};

// Built once on first use and never changed, so both benchmarks blend the same keys.
const Keys& SharedKeys() {
    static const Keys keys = [] {
        std::mt19937 random(171);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        Keys out;
        for (uint16_t k = 0; k < kKeys; ++k) {
            out.times.push_back(kKeyStepMs * k);
            out.positions.emplace_back(value(random), value(random), value(random));
            out.rotations.push_back(
                glm::normalize(glm::quat(value(random), value(random), value(random), value(random))));
            // Scales fall between 0.5 and 2.5, so none is zero or mirrored.
            out.scales.emplace_back(1.5f + value(random), 1.5f + value(random), 1.5f + value(random));
        }
        return out;
    }();
    return keys;
}

void BM_SampledTracksAdvance(benchmark::State& state) {
    const Keys& keys = SharedKeys();
    zubo::world::TrackData data;
    data.keyTimes.SetTimes(keys.times.data(), kKeys);
    zubo::world::TransformKeyBlock form;
    // All three channels are marked animated before Allocate, which receives this form with the
    // key count; the key setters come after it.
    form.positionAnimated = form.rotationAnimated = form.scaleAnimated = 1;
    data.nodes.resize(1);
    data.nodes[0].Allocate(form, kKeys);
    for (uint16_t k = 0; k < kKeys; ++k) {
        const glm::quat& q = keys.rotations[k];
        data.nodes[0].SetPositionKey(k, {keys.positions[k].x, keys.positions[k].y, keys.positions[k].z});
        // GLM's constructor takes w first, while the key is given as x, y, z, w, so the parts are
        // passed by name.
        data.nodes[0].SetRotationKey(k, {q.x, q.y, q.z, q.w});
        data.nodes[0].SetScaleKey(k, {keys.scales[k].x, keys.scales[k].y, keys.scales[k].z});
    }
    std::vector<zubo::world::TrackSampled*> tracks;
    for (int i = 0; i < kTracks; ++i) {
        auto* track = static_cast<zubo::world::TrackSampled*>(zubo::world::TrackFactory::Instance().CreateSampled());
        // Each track is given a pointer to the one `data`, which must stay in place until the
        // tracks are released below.
        track->Init(&data, 0);
        track->Play();
        // Start times are spread from 0 to 2999 ms, inside the 3150 ms span, so tracks sit on
        // different keys; track 3000 begins at 0 again. The GLM clocks start at the same times.
        track->Update(static_cast<float>(i % 3000));
        tracks.push_back(track);
    }
    for (auto _ : state) {
        for (zubo::world::TrackSampled* track : tracks) {
            benchmark::DoNotOptimize(track->Advance(kFrameMs));
            benchmark::DoNotOptimize(track->GetCurrentTransform());
        }
    }
    for (zubo::world::TrackSampled* track : tracks) {
        track->Release();
    }
    // One item is one track advanced by one frame.
    state.SetItemsProcessed(state.iterations() * kTracks);
}
BENCHMARK(BM_SampledTracksAdvance);

void BM_GlmSameFrames(benchmark::State& state) {
    const Keys& keys = SharedKeys();
    const float span = keys.times.back();
    std::vector<float> clocks(kTracks);
    std::vector<uint16_t> cached(kTracks, 0);
    for (int i = 0; i < kTracks; ++i) {
        clocks[i] = static_cast<float>(i % 3000);
    }
    for (auto _ : state) {
        for (int i = 0; i < kTracks; ++i) {
            float t = clocks[i] + kFrameMs;
            // One subtraction is enough because a frame is far shorter than the span: 3140 + 16.67
            // = 3156.67 wraps to 6.67.
            if (t > span) {
                t -= span;
            }
            clocks[i] = t;
            uint16_t k = cached[i];
            while (!(keys.times[k] <= t && t < keys.times[k + 1])) {
                // k names the interval from key k to k + 1, so 62 is the last one: 62 + 2 reaches
                // 64 and the search goes back to 0. The first frame may walk many intervals from
                // 0, later ones at most one, as a frame is shorter than a key step.
                k = static_cast<uint16_t>(k + 2 >= kKeys ? 0 : k + 1);
            }
            cached[i] = k;
            // At t = 120 ms, k is 2 and f is (120 - 100) / 50 = 0.4.
            const float f = (t - keys.times[k]) / (keys.times[k + 1] - keys.times[k]);
            glm::quat to = keys.rotations[k + 1];
            // q and -q are the same rotation; a negative dot means the blend would take the long
            // way round, so the target is negated.
            if (glm::dot(keys.rotations[k], to) < 0.0f) {
                to = -to;
            }
            const glm::quat rotation = glm::normalize(glm::slerp(keys.rotations[k], to, f));
            glm::mat4 m = glm::mat4_cast(rotation);
            m = glm::scale(m, glm::mix(keys.scales[k], keys.scales[k + 1], f));
            // The translation column is written after the scale, so the position itself is not
            // scaled.
            m[3] = glm::vec4(glm::mix(keys.positions[k], keys.positions[k + 1], f), 1.0f);
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTracks);
}
BENCHMARK(BM_GlmSameFrames);

}  // namespace

BENCHMARK_MAIN();
