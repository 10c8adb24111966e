// One animator's pose update for 100 bones and 4 same-priority layers over the current clip
// (sampling, weight accumulation and per-component blending), against an Eigen loop of the same
// linear blends and slerps over the same records.
#include <benchmark/benchmark.h>

#include <Eigen/Geometry>
#include <random>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/anim/skeletal_anim.h"
#include "tests/support/null_anim_clip_set.h"

namespace {

// Drives the engine's animator with a clip set that answers from plain arrays, so key search and
// track decoding cost next to nothing and the blending dominates. Clip 0 is the base pose and
// clips 1 to 4 are the layers, in both benchmarks. The animator is wired by hand before the timed
// loop: bones and parents first, then the clip set, then the playing channels. Each iteration
// produces one complete pose, and rates count bones times layers.
constexpr int kBones = 100;
constexpr int kLayers = 4;

struct Record {
    Eigen::Vector3f position;
    Eigen::Quaternionf rotation;
    Eigen::Vector3f scale;
};

// Clip c holds records[c][bone] for every bone.
std::vector<std::vector<Record>> Records() {
    std::mt19937 random(108);
    std::uniform_real_distribution<float> any(-2.0f, 2.0f);
    // One clip more than there are layers, as the base pose takes index 0.
    std::vector<std::vector<Record>> clips(kLayers + 1);
    for (auto& clip : clips) {
        for (int b = 0; b < kBones; ++b) {
            clip.push_back({{any(random), any(random), any(random)},
                            Eigen::Quaternionf::UnitRandom(),
                            {1.0f + any(random) * 0.1f, 1.0f, 1.0f}});
        }
    }
    return clips;
}

class ArrayClipSet final : public zubo::testing::NullAnimClipSet {
public:
    explicit ArrayClipSet(const std::vector<std::vector<Record>>& records) {
        for (const auto& clip : records) {
            auto& poses = clips.emplace_back();
            for (const Record& r : clip) {
                zubo::math3d::TransInfo prs;
                prs.position = {r.position.x(), r.position.y(), r.position.z()};
                // Copied by component name, because Eigen's four-value constructor takes w first
                // while this order ends with it.
                prs.rotation = {r.rotation.x(), r.rotation.y(), r.rotation.z(), r.rotation.w()};
                prs.scale = {r.scale.x(), r.scale.y(), r.scale.z()};
                poses.push_back(prs);
            }
        }
    }
    // Track and bone numbers are the same, so a track indexes the pose array directly.
    uint16_t GetTrackIndex(uint16_t, uint8_t bone) override { return bone; }
    uint16_t FindKey(uint16_t, float time, uint16_t, float* fraction) override {
        *fraction = 0.0f;
        // Keys are 100 time units apart and wrap after ten: time 250 gives key 2 and time 1000
        // gives key 0 again, matching the clip length of 1000 set below.
        return static_cast<uint16_t>(static_cast<int>(time / 100.0f) % 10);
    }
    uint16_t GetKeyCount(uint16_t) override { return 10; }
    bool SampleTrack(uint16_t clip, uint16_t track, uint16_t, float, int32_t, zubo::math3d::TransInfo& out) override {
        // Key and fraction are ignored, so a clip holds one pose at all times and each update
        // blends the same values.
        out = clips[clip][track];
        return true;
    }

private:
    std::vector<std::vector<zubo::math3d::TransInfo>> clips;
};

void BM_UpdatePose(benchmark::State& state) {
    const auto records = Records();
    zubo::FrameTimeControl frameTime;
    frameTime.SetFixedFrameTime(16.0f);
    ArrayClipSet set(records);
    zubo::world::SkeletalAnim anim(&frameTime);
    anim.boneCount = kBones;
    // A flat skeleton: every other bone hangs directly from bone 0.
    for (int b = 1; b < kBones; ++b) {
        anim.boneParent[b] = 0;
    }
    anim.clipSets = {&set};
    // Must equal the number of clips in the set, five here, since layers refer to clips up to 4.
    anim.setClipCounts = {kLayers + 1};
    auto play = [](zubo::world::AnimChannel& channel, uint16_t clip) {
        channel.clipId = clip;
        channel.clock.SetLength(1000.0);
        channel.clock.Play();
    };
    play(anim.current, 0);
    for (int l = 0; l < kLayers; ++l) {
        anim.currentLayers.emplace_back(&frameTime);
        play(anim.currentLayers.back(), static_cast<uint16_t>(l + 1));
        // The layers weigh 0.5, 0.6, 0.7 and 0.8; the Eigen loop repeats this formula and must
        // change with it.
        anim.currentLayers.back().weight = 0.5f + 0.1f * l;
    }
    for (auto _ : state) {
        anim.Update(true);
        benchmark::DoNotOptimize(anim.outputPose->bones[kBones - 1].rotation.w);
    }
    state.SetItemsProcessed(state.iterations() * kBones * kLayers);
}

void BM_EigenBlendLoop(benchmark::State& state) {
    const auto records = Records();
    std::vector<Record> out(kBones);
    for (auto _ : state) {
        // Starts again from the base pose; otherwise each iteration would blend into the result of
        // the last.
        for (int b = 0; b < kBones; ++b) {
            out[b] = records[0][b];
        }
        // The base pose counts with weight 1. Each layer is then mixed in by its share of the sum
        // so far: 0.5/1.5, 0.6/2.1, 0.7/2.8 and 0.8/3.6. For positions and scales this running mix
        // equals the weighted mean of all five poses, while the slerps depend on the layer order.
        float accumulated = 1.0f;
        for (int l = 0; l < kLayers; ++l) {
            const float weight = 0.5f + 0.1f * l;
            accumulated += weight;
            const float t = weight / accumulated;
            for (int b = 0; b < kBones; ++b) {
                const Record& from = records[l + 1][b];
                out[b].position += (from.position - out[b].position) * t;
                out[b].scale += (from.scale - out[b].scale) * t;
                out[b].rotation = out[b].rotation.slerp(t, from.rotation);
            }
        }
        benchmark::DoNotOptimize(out[kBones - 1].rotation.w());
    }
    state.SetItemsProcessed(state.iterations() * kBones * kLayers);
}

BENCHMARK(BM_UpdatePose);
BENCHMARK(BM_EigenBlendLoop);

}  // namespace

BENCHMARK_MAIN();
