// The clip player's per-bone work for 100 models of 60 to 120 bones: sampling each bone's keys
// (SampleChannelBone: a slerp and two linear blends between two keys) and the bone matrices down
// the tree (RefreshMatrices), against Eigen's slerp and affine products of the same data.
#include <benchmark/benchmark.h>

#include <Eigen/Geometry>
#include <memory>
#include <random>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/sfx/transform_key_block.h"
#include "tests/support/null_anim_clip_set.h"

namespace {

// Times posing 100 random skeletons, once through SkeletalAnim and once by hand with Eigen. Models
// writes each key twice: into the Keys that the Eigen loop reads and into the blocks that a
// BlockClipSet serves to the model's SkeletalAnim. One benchmark samples all bones of a model and
// then refreshes its matrices, the other does both in a single pass over the bones. Both sample at
// fraction 0.37 between key 0 and key 1 and count bones as items.
constexpr int kModels = 100;

// Two keys per bone, every component keyed.
class BlockClipSet final : public zubo::testing::NullAnimClipSet {
public:
    explicit BlockClipSet(std::vector<zubo::world::TransformKeyBlock> blocks) : blocks(std::move(blocks)) {}
    // Bones and tracks share one index, so bone 5 is sampled from blocks[5]. A bone past the last
    // block gets 0xFFFF, which is no index into `blocks`.
    uint16_t GetTrackIndex(uint16_t, uint8_t bone) override { return bone < blocks.size() ? bone : 0xFFFF; }
    // Gives the same answer for any track and time, so no key search is timed and the sample
    // always falls between the two keys.
    uint16_t FindKey(uint16_t, float, uint16_t, float* fraction) override {
        *fraction = 0.37f;
        return 0;
    }
    uint16_t GetKeyCount(uint16_t) override { return 2; }
    bool SampleTrack(uint16_t, uint16_t track, uint16_t key, float fraction, int32_t mode,
                     zubo::math3d::TransInfo& out) override {
        blocks[track].Evaluate(key, fraction, out, false, static_cast<uint32_t>(mode));
        return true;
    }

private:
    std::vector<zubo::world::TransformKeyBlock> blocks;
};

struct Keys {
    Eigen::Vector3f position[2];
    Eigen::Quaternionf rotation[2];
    Eigen::Vector3f scale[2];
};

struct Model {
    int bones = 0;
    std::vector<uint8_t> parents;
    std::vector<Keys> keys;
    // Keeps ownership of the clip set while `anim` is handed the bare pointer. Members are
    // destroyed in reverse order, so `anim` goes before the set it was given; keep this order of
    // declaration.
    std::unique_ptr<BlockClipSet> set;
    std::unique_ptr<zubo::world::SkeletalAnim> anim;
};

std::vector<Model> Models(zubo::FrameTimeControl& frameTime) {
    std::mt19937 random(116);
    std::uniform_int_distribution<int> sizes(60, 120);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    std::vector<Model> models(kModels);
    for (Model& model : models) {
        model.bones = sizes(random);
        std::vector<zubo::world::TransformKeyBlock> blocks(static_cast<size_t>(model.bones));
        std::vector<std::string> names;
        std::vector<uint32_t> hashes;
        for (int b = 0; b < model.bones; ++b) {
            // A parent is drawn from the bones before b, so bone 3 gets 0, 1 or 2. The Eigen loop
            // depends on this order when it reads the parent's matrix. 255 marks the root and
            // cannot clash with a real index, as a model has at most 120 bones.
            model.parents.push_back(b == 0 ? 255 : static_cast<uint8_t>(random() % b));
            Keys keys;
            zubo::world::TransformKeyBlock form;
            form.positionAnimated = form.rotationAnimated = form.scaleAnimated = 1;
            // Allocated with room for both keys before the loop below sets them.
            blocks[b].Allocate(form, 2);
            for (int k = 0; k < 2; ++k) {
                keys.position[k] = {any(random), any(random), any(random)};
                // UnitRandom draws from Eigen's own random source, so the seed above fixes the
                // bone counts, parents, positions and scales but not the rotations.
                keys.rotation[k] = Eigen::Quaternionf::UnitRandom();
                keys.scale[k] = {1.0f + 0.1f * any(random), 1.0f, 1.0f};
                blocks[b].SetPositionKey(k, {keys.position[k].x(), keys.position[k].y(), keys.position[k].z()});
                blocks[b].SetRotationKey(
                    k, {keys.rotation[k].x(), keys.rotation[k].y(), keys.rotation[k].z(), keys.rotation[k].w()});
                blocks[b].SetScaleKey(k, {keys.scale[k].x(), keys.scale[k].y(), keys.scale[k].z()});
            }
            model.keys.push_back(keys);
            names.push_back("b" + std::to_string(b));
            hashes.push_back(static_cast<uint32_t>(b));
        }
        model.set = std::make_unique<BlockClipSet>(std::move(blocks));
        model.anim = std::make_unique<zubo::world::SkeletalAnim>(&frameTime);
        model.anim->SetSkeleton(model.parents.data(), names, hashes, {}, static_cast<uint16_t>(model.bones), "");
        model.anim->clipSets = {model.set.get()};
        model.anim->setClipCounts = {1};
        model.anim->current.clipId = 0;
        model.anim->current.keyFraction = 0.37f;
        // The output is pointed straight at the pose of `current`, the same state that SampleBone
        // is called with.
        model.anim->outputPose = &model.anim->current.EnsurePose();
    }
    return models;
}

void BM_SampleAndRefreshMatrices(benchmark::State& state) {
    zubo::FrameTimeControl frameTime;
    std::vector<Model> models = Models(frameTime);
    int64_t bones = 0;
    for (auto _ : state) {
        for (Model& model : models) {
            zubo::world::SkeletalAnim& anim = *model.anim;
            for (int b = 0; b < model.bones; ++b) {
                anim.SampleBone(anim.current, static_cast<uint8_t>(b));
            }
            anim.RefreshMatrices();
            benchmark::DoNotOptimize(anim.boneMatrices.back().m[3][0]);
            // Bone counts differ between models, so the items are summed as they are processed.
            bones += model.bones;
        }
    }
    state.SetItemsProcessed(bones);
}

void BM_EigenSlerpAndProducts(benchmark::State& state) {
    zubo::FrameTimeControl frameTime;
    std::vector<Model> models = Models(frameTime);
    // 120 is the largest bone count Models can draw, so one buffer serves every model; raise both
    // together.
    std::vector<Eigen::Matrix4f> world(120);
    int64_t bones = 0;
    for (auto _ : state) {
        for (const Model& model : models) {
            for (int b = 0; b < model.bones; ++b) {
                const Keys& keys = model.keys[b];
                Eigen::Affine3f local = Eigen::Affine3f::Identity();
                // A linear blend: keys at -1 and 1 give -1 + 2 * 0.37 = -0.26. Translate, rotate
                // and scale are each multiplied on the right, so a point is scaled first and moved
                // last.
                local.translate(keys.position[0] + (keys.position[1] - keys.position[0]) * 0.37f);
                local.rotate(keys.rotation[0].slerp(0.37f, keys.rotation[1]));
                local.scale(keys.scale[0] + (keys.scale[1] - keys.scale[0]) * 0.37f);
                const uint8_t parent = model.parents[b];
                // With column vectors the parent's matrix stands on the left. It is already this
                // model's own, because a parent's index is lower than its child's; a stale entry
                // from the previous model is never read.
                world[b] = parent == 255 ? local.matrix() : world[parent] * local.matrix();
            }
            benchmark::DoNotOptimize(world[model.bones - 1](0, 3));
            bones += model.bones;
        }
    }
    state.SetItemsProcessed(bones);
}

BENCHMARK(BM_SampleAndRefreshMatrices);
BENCHMARK(BM_EigenSlerpAndProducts);

}  // namespace

BENCHMARK_MAIN();
