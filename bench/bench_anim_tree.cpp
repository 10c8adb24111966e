// One update and pose evaluation of a 30-node animation tree over 80 bones (a root blend of four
// blends of six leaves each and one leaf more, every slot weighted), against an Eigen loop of the
// same blends, slerps and weight sums over the same records. The tree's scratch poses come from
// the thread's pool: the counter reports how many it allocated after the warm-up.
#include <Python.h>
#include <benchmark/benchmark.h>

#include <Eigen/Geometry>
#include <random>
#include <string>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/i_animation_node.h"

namespace {

// Times Animator::Update on a tree of blend nodes whose leaves hand out fixed poses, beside a
// plain Eigen loop that blends records of the same kind. BM_AnimationTree wraps the records in
// PoseLeaf nodes, joins them through BlendNode slots and warms the tree up before it measures.
// BM_EigenBlendLoop walks the same shape by index with MixInto. Both take the child weights from
// SlotWeight and the leaf order from these counts, so a change of shape in one has to be made in
// the other. The counts give 4 * 6 + 1 = 25 leaves, and with four groups and the root 30 nodes.
constexpr int kBones = 80;
constexpr int kGroups = 4;
constexpr int kLeavesPerGroup = 6;
constexpr int kLeaves = kGroups * kLeavesPerGroup + 1;

struct Record {
    Eigen::Vector3f position;
    Eigen::Quaternionf rotation;
    Eigen::Vector3f scale;
};

std::vector<std::vector<Record>> Records() {
    std::mt19937 random(119);
    std::uniform_real_distribution<float> any(-2.0f, 2.0f);
    std::vector<std::vector<Record>> leaves(kLeaves);
    for (auto& leaf : leaves) {
        for (int b = 0; b < kBones; ++b) {
            leaf.push_back({{any(random), any(random), any(random)},
                            Eigen::Quaternionf::UnitRandom(),
                            {1.0f + any(random) * 0.1f, 1.0f, 1.0f}});
        }
    }
    return leaves;
}

// From 0.2 for slot 0 to 0.7 for slot 5. No weight is zero, so the running total MixInto divides
// by is positive.
float SlotWeight(int slot) { return 0.2f + 0.1f * static_cast<float>(slot); }

// A leaf that hands out its pose, every bone set.
class PoseLeaf final : public zubo::world::IAnimationNode {
public:
    PoseLeaf(zubo::world::Animator* owner, const std::vector<Record>& records)
        : IAnimationNode(owner, zubo::world::AnimationNodeType()) {
        for (int b = 0; b < kBones; ++b) {
            const Record& r = records[b];
            pose.bones[b].position = {r.position.x(), r.position.y(), r.position.z()};
            pose.bones[b].rotation = {r.rotation.x(), r.rotation.y(), r.rotation.z(), r.rotation.w()};
            pose.bones[b].scale = {r.scale.x(), r.scale.y(), r.scale.z()};
            // Full weight for the 80 bones in use. EvaluatePose writes the same value again
            // instead of copying this one.
            pose.weights[b] = 1.0f;
        }
    }
    void Update(float) override {}
    // Copies all 80 bones whatever the second argument holds, then marks the pose as filled.
    // Update does nothing, so a leaf costs little more than this copy.
    void EvaluatePose(zubo::world::AnimationPose& out, const float*) override {
        for (int b = 0; b < kBones; ++b) {
            out.bones[b] = pose.bones[b];
            out.weights[b] = 1.0f;
        }
        out.empty = false;
    }
    std::string GetTypeName() const override { return "[Leaf]"; }
    void SetPhase(float phase) override { timing.phase = phase; }
    void Activate() override {
        active = 1;
        IAnimationNode::Activate();
    }
    void Deactivate() override {
        active = 0;
        IAnimationNode::Deactivate();
    }
    const Timing& GetTiming() override { return timing; }

private:
    zubo::world::AnimationPose pose;
};

// The index is the slot's place under its own parent, so the weights start again at 0.2 in each
// group.
void Weigh(zubo::world::BlendNodeChildState* slot, int index) {
    slot->SetTargetWeight(SlotWeight(index));
    slot->Reset();
}

void BM_AnimationTree(benchmark::State& state) {
    // Does nothing when the interpreter is already running, so the library may call this function
    // several times.
    Py_Initialize();
    const auto records = Records();
    zubo::FrameTimeControl frameTime;
    // A fixed frame time gives each update the same step, whatever the machine's speed.
    frameTime.SetFixedFrameTime(16.0f);
    auto* animator = new zubo::world::Animator(&frameTime);
    std::vector<uint8_t> parents(kBones, 0);
    // Bone 0 gets 255 instead of a parent index; the other 79 hang directly from bone 0.
    parents[0] = 255;
    std::vector<std::string> names;
    std::vector<uint32_t> hashes;
    for (int b = 0; b < kBones; ++b) {
        names.push_back("bone" + std::to_string(b));
        hashes.push_back(zubo::common::HashString(names.back().c_str()));
    }
    animator->SetSkeleton(parents.data(), names, hashes, std::vector<zubo::math3d::TransInfo>(kBones), kBones, "");
    std::vector<PoseLeaf*> leaves;
    for (const auto& leaf : records) {
        leaves.push_back(new PoseLeaf(animator, leaf));
    }
    auto* root = static_cast<zubo::world::BlendNode*>(animator->CreateNode("Blend", "root"));
    for (int g = 0; g < kGroups; ++g) {
        auto* group = static_cast<zubo::world::BlendNode*>(animator->CreateNode("Blend", ""));
        for (int l = 0; l < kLeavesPerGroup; ++l) {
            // Leaf l of group g: group 2, slot 3 takes leaf 15. The last leaf, 24, belongs to no
            // group and goes under the root.
            Weigh(group->AddChild(leaves[g * kLeavesPerGroup + l]), l);
        }
        Weigh(root->AddChild(group), g);
    }
    Weigh(root->AddChild(leaves.back()), kGroups);
    animator->SetAnimationTree(root, true);
    // The first updates may allocate scratch poses. They run before warmAllocations is read, so
    // the counter shows just what the timed updates add.
    for (int warm = 0; warm < 3; ++warm) {
        animator->Update(true);
    }
    const size_t warmAllocations = zubo::world::AnimationPosePool::ForThisThread().Allocations();
    for (auto _ : state) {
        animator->Update(true);
        benchmark::DoNotOptimize(animator->GetTreePose()->bones[kBones - 1].rotation.w);
    }
    state.counters["pool_allocations_after_warmup"] =
        static_cast<double>(zubo::world::AnimationPosePool::ForThisThread().Allocations() - warmAllocations);
    // One item per bone and child slot: the 25 leaves and 4 groups each enter a parent once, so an
    // iteration counts 80 * 29 = 2320.
    state.SetItemsProcessed(state.iterations() * kBones * (kLeaves + kGroups));
    zubo::world::Animator::Release(animator);
    for (PoseLeaf* leaf : leaves) {
        // The leaves were made with new above, so this function drops its references itself, after
        // the animator is released.
        leaf->DecRef();
    }
}

// The blend of one node: the first child as it is, each later one moved in by its share.
void MixInto(std::vector<Record>& out, const std::vector<Record>& child, float weight, float& total, bool first) {
    if (first) {
        out = child;
        total = weight;
        return;
    }
    total += weight;
    // Dividing by the running total makes the result a weighted average. With weights 0.2, 0.3 and
    // 0.4 the shares are 0.3 / 0.5 = 0.6 and 0.4 / 0.9 = 0.44, which leaves the first child 0.4 *
    // 0.56 = 0.22, that is 0.2 / 0.9. This is exact for position and scale; successive slerps
    // depend on the order of the children.
    const float t = weight / total;
    for (int b = 0; b < kBones; ++b) {
        out[b].position += (child[b].position - out[b].position) * t;
        out[b].scale += (child[b].scale - out[b].scale) * t;
        out[b].rotation = out[b].rotation.slerp(t, child[b].rotation);
    }
}

void BM_EigenBlendLoop(benchmark::State& state) {
    const auto records = Records();
    std::vector<Record> root(kBones);
    std::vector<Record> group(kBones);
    for (auto _ : state) {
        float rootTotal = 0.0f;
        for (int g = 0; g < kGroups; ++g) {
            float groupTotal = 0.0f;
            for (int l = 0; l < kLeavesPerGroup; ++l) {
                // Slot 0 overwrites group and its total, so the buffer needs no clearing between
                // groups.
                MixInto(group, records[g * kLeavesPerGroup + l], SlotWeight(l), groupTotal, l == 0);
            }
            MixInto(root, group, SlotWeight(g), rootTotal, g == 0);
        }
        // The root's weights add up to 2.0, so this leaf enters with a share of 0.6 / 2.0 = 0.3.
        MixInto(root, records.back(), SlotWeight(kGroups), rootTotal, false);
        benchmark::DoNotOptimize(root[kBones - 1].rotation.w());
    }
    state.SetItemsProcessed(state.iterations() * kBones * (kLeaves + kGroups));
}

BENCHMARK(BM_AnimationTree);
BENCHMARK(BM_EigenBlendLoop);

}  // namespace

BENCHMARK_MAIN();
