/*
 * Plays clips from two fixture files through source nodes and checks the resulting phase, pose,
 * event records and missing-clip behaviour. The fixture loads both files into the animator and
 * builds the key index before a test creates a node. A test then activates the node, fixes the
 * frame time and steps it, so each expected number follows from milliseconds played over clip
 * length. The last test goes through the animator's own update instead, from a blend node down to
 * the bone matrices.
 */
#include <gtest/gtest.h>

#include <murmurhash.h>

#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/dummy_node.h"
#include "engine/world/anim/fired_event_ring.h"
#include "engine/world/anim/source_node.h"
#include "tests/engine/world/anim/anim_test_support.h"
#include "tests/engine/world/anim/anim_tree_support.h"

namespace zubo::world {
namespace {

// Calls the murmurhash library directly instead of the engine's HashString, so the expected event
// and clip hashes do not depend on the code under test.
uint32_t ReferenceHash(const std::string& text) {
    uint32_t hash = 0;
    lmmh_x86_32(text.data(), static_cast<unsigned>(text.size()), 0x9747b28c, &hash);
    return hash;
}

// walk34.gis: Walk, 200 ms, cue events "hit" (key 1), "zzz" (key 2) and "past" (beyond the clip).
// play53.gis: Run, 300 ms, the root moving 1 and the arm 0.5 along x per 100 ms key; Once, 200 ms,
// not looping.
class TreeSources : public testing::TreeTest {
protected:
    TreeSources() {
        std::vector<uint8_t> parents{255, 0};
        // Replaces the four-bone skeleton of the base fixture with two bones; parent 255 marks the
        // root, and the arm hangs under index 0.
        animator->SetSkeleton(parents.data(), {"root", "arm"}, {common::HashString("root"), common::HashString("arm")},
                              std::vector<math3d::TransInfo>(2), 2, "");
        for (testing::GisPtr* data : {&walk, &play}) {
            (*data)->AddRef();
            int32_t set = -1;
            EXPECT_EQ(animator->AddSkelAnimsData(data->get(), 0x20010, set), 1);
        }
        animator->BuildKeyIndex(0, true);
    }
    // Releases the animator here because walk and play are destroyed before the base destructor
    // runs, and the animator's sets still use their data.
    ~TreeSources() override { ReleaseAnimator(); }
    SourceNode* Source(const char* clip) {
        auto* node = static_cast<SourceNode*>(animator->CreateNode("Source", clip));
        EXPECT_TRUE(node->SetClip(clip));
        return node;
    }

    testing::AnimFixtureFiles files;
    testing::GisPtr walk = testing::LoadGis("walk34.gis");
    testing::GisPtr play = testing::LoadGis("play53.gis");
};

TEST_F(TreeSources, PhaseAndDurationFollowTheClipClock) {
    SourceNode* source = Source("Run");
    EXPECT_FLOAT_EQ(source->GetLength(), 0.3f);
    source->Activate();
    frameTime.SetFixedFrameTime(50.0f);
    Step(source);
    EXPECT_FLOAT_EQ(source->GetTiming().duration, 0.3f);
    // 50 ms of a 300 ms clip is 1/6. At time scale 2 the next 50 ms frame counts as 100 ms, so the
    // clock reaches 150 ms and phase 0.5.
    EXPECT_FLOAT_EQ(source->GetTiming().phase, 1.0f / 6.0f);
    source->timeScale = 2.0f;
    Step(source);
    EXPECT_FLOAT_EQ(source->GetTiming().phase, 0.5f);
    AnimationPose pose;
    source->EvaluatePose(pose, nullptr);
    EXPECT_FALSE(pose.empty);
    // At 150 ms the root is halfway between keys 1 and 2, giving 1.5, and the arm 0.75. The
    // skeleton has no bone 2, so its weight stays 0.
    EXPECT_NEAR(pose.bones[0].position.x, 1.5f, 1e-5f);
    EXPECT_EQ(pose.weights[0], 1.0f);
    EXPECT_EQ(pose.weights[2], 0.0f);
    EXPECT_NEAR(pose.bones[1].position.x, 0.75f, 1e-5f);
    const float third = 1.0f / 3.0f;
    // An explicit phase samples the clip at 100 ms, where the root is at 1.0, and leaves the
    // node's own clock at 0.5.
    source->EvaluatePose(pose, &third);
    EXPECT_NEAR(pose.bones[0].position.x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(source->GetTiming().phase, 0.5f);
}

TEST_F(TreeSources, CueEventsAreRaisedWithTheirHashes) {
    SourceNode* source = Source("Walk");
    source->Activate();
    frameTime.SetFixedFrameTime(150.0f);
    Step(source);
    // One 150 ms step passes "hit" at key 1 but not "zzz" at key 2, so a single record is
    // expected.
    ASSERT_EQ(animator->eventRecords.size(), 1u);
    const AnimEventRecord& record = animator->eventRecords[0];
    EXPECT_EQ(record.kind, 1u);
    EXPECT_EQ(record.eventNameHash, ReferenceHash("hit"));
    EXPECT_EQ(record.clipNameHash, ReferenceHash("Walk"));
    ASSERT_EQ(animator->GetHistoryCount(), 1u);
    EXPECT_EQ(animator->GetHistory(0)->nameHash, ReferenceHash("hit"));
    EXPECT_EQ(animator->GetHistory(0)->parameterHash, ReferenceHash("hit"));
    source->ignoreEvent = true;
    Step(source);
    EXPECT_EQ(animator->eventRecords.size(), 1u);
}

TEST_F(TreeSources, AClipThatEndedReportsItsStopUntilRestartedAndItsChangeOnDeactivation) {
    SourceNode* source = Source("Once");
    source->Activate();
    frameTime.SetFixedFrameTime(120.0f);
    Step(source, 3);
    const auto stops = [&] {
        return std::count_if(animator->eventRecords.begin(), animator->eventRecords.end(),
                             [](const AnimEventRecord& r) { return r.kind == 2; });
    };
    // The steps end at 120, 240 and 360 ms; the second and third lie past the 200 ms clip, and
    // each reports a stop.
    EXPECT_EQ(stops(), 2);
    EXPECT_FALSE(source->GetClock().Playing());
    // Phase 0.1 is 20 ms, so the next step reaches 140 ms, short of the end, and adds no stop.
    source->SetPhase(0.1f);
    EXPECT_TRUE(source->GetClock().Playing());
    Step(source);
    EXPECT_EQ(stops(), 2);
    source->Deactivate();
    EXPECT_EQ(animator->eventRecords.back().kind, 3u);
    EXPECT_EQ(source->GetClock().Time(), 0.0);
}

TEST_F(TreeSources, ActivationAsksForTheKeysAndEndsTheCacheUntilUse) {
    EnableAsyncAnimationLoading();
    SourceNode* source = Source("Once");
    constexpr uint16_t once = 3;  // play53.gis: Idle, Walk, Run, Once
    play->SetCacheMode(once, CACHE_ANIM_UNTIL_USED);
    source->Activate();
    EXPECT_EQ(play->GetAnim(once)->cacheMode, CACHE_ANIM_NONE);
}

TEST_F(TreeSources, MissingClips) {
    auto* source = static_cast<SourceNode*>(animator->CreateNode("Source", ""));
    EXPECT_FALSE(source->SetClip("Fly"));
    EXPECT_TRUE(files.log.Contains("Invalid clip name: Fly"));
    // The name is kept even though the lookup failed. With allowMissingAsset set first, the same
    // call succeeds and the node acts as a clip of zero length with an empty pose.
    EXPECT_EQ(source->clipName, "Fly");
    source->allowMissingAsset = true;
    EXPECT_TRUE(source->SetClip("Fly"));
    EXPECT_TRUE(source->IsMissing());
    EXPECT_EQ(source->GetLength(), 0.0f);
    source->Activate();
    Step(source);
    AnimationPose pose;
    source->EvaluatePose(pose, nullptr);
    EXPECT_TRUE(pose.empty);
    EXPECT_EQ(source->GetTiming().duration, 0.0f);
    EXPECT_TRUE(animator->eventRecords.empty());
    AnimationPose dummy;
    static_cast<DummyNode*>(animator->CreateNode("Dummy", ""))->EvaluatePose(dummy, nullptr);
    EXPECT_TRUE(dummy.empty);
}

TEST_F(TreeSources, ADesiredDurationOfZeroKeepsTheTimeScale) {
    SourceNode* source = Source("Walk");
    animator->AddParameter("Float", "want", "0");
    source->BindParameter("want");
    auto* want = static_cast<FloatParameter*>(animator->GetParameter("want"));
    want->SetValue(0.4f);
    // The 0.2 s clip stretched to 0.4 s needs a time scale of 0.5. A wanted duration of 0 has no
    // usable quotient, so the earlier scale stays.
    EXPECT_FLOAT_EQ(source->timeScale, 0.5f);
    want->SetValue(0.0f);
    EXPECT_FLOAT_EQ(source->timeScale, 0.5f);
}

TEST_F(TreeSources, TheAnimatorSkinsTheTreesPoseWithUnsetBonesAtIdentity) {
    auto* blend = static_cast<BlendNode*>(animator->CreateNode("Blend", "top"));
    blend->AddChild(Source("Run"))->SetTargetWeight(1.0f);
    // Takes the arm out of the only child, so no input sets that bone and the identity fallback
    // shows in the pose.
    blend->children[0]->SetBoneWeight("arm", 0.0f);
    animator->SetAnimationTree(blend, true);
    frameTime.SetFixedFrameTime(100.0f);
    animator->Update(true);
    const AnimationPose* pose = animator->GetTreePose();
    ASSERT_NE(pose, nullptr);
    EXPECT_NEAR(pose->bones[0].position.x, 1.0f, 1e-5f);
    EXPECT_EQ(pose->weights[1], 0.0f);
    EXPECT_EQ(pose->bones[1].rotation.w, 1.0f);
    EXPECT_EQ(pose->bones[1].scale, Vector3(1.0f, 1.0f, 1.0f));
    ASSERT_GE(animator->boneMatrices.size(), 1u);
    EXPECT_NEAR(animator->boneMatrices[0].m[3][0], 1.0f, 1e-5f);
}

}  // namespace
}  // namespace zubo::world
