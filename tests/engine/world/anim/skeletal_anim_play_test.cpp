#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/i_skeletal_anim_model.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/model/model_files.h"
#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

using testing::AnimFixtureFiles;
using testing::LoadGis;

class RecordingModel final : public ISkeletalAnimModel {
public:
    bool IsAnimationCacheOn() override { return false; }
    bool IsAnimationCacheReady() override { return false; }
    uint16_t GetCachedClip() override { return 0xFFFF; }
    uint32_t GetCachedFrame() override { return 0; }
    const void* GetCacheEntry(uint16_t) override { return nullptr; }
    bool IsBonePoseCached(uint16_t, uint32_t, const void*, uint8_t) override { return false; }
    void LoadBoundObjectsForAnimation(uint16_t clip) override { boundObjects.push_back(clip); }
    bool UsesAlternateInterpolation() override { return false; }
    void OnAnimationChanged() override { ++changes; }
    bool AcceptsBone(uint8_t bone) override { return bone != filteredBone; }

    std::vector<uint16_t> boundObjects;
    int changes = 0;
    uint8_t filteredBone = 255;
};

// play53.gis: Idle 400 ms, Walk 600, Run 300, Once 200 (not looping), Arm 200 (the arm alone),
// Flat 300, Still 0 (one key); root moves 1 and arm 0.5 along x per 100 ms key. Morph triggers:
// Walk l@1 r@4, Run l@0 r@2, Once x@1, Idle r@2, Still l@0 r@0.
enum Clip : uint16_t { kIdle, kWalk, kRun, kOnce, kArm, kFlat, kStill };

class ClipPlayer : public ::testing::Test {
protected:
    ClipPlayer() {
        frameTime.SetFixedFrameTime(10.0f);
        anim.boneCount = 2;
        anim.boneParent[1] = 0;
        anim.boneFirstChild[0] = 1;
        anim.boneNames = {"root", "arm"};
        anim.boneNameHashes = {common::HashString("root"), common::HashString("arm")};
        anim.model = &model;
        data->AddRef();
        int32_t set = -1;
        EXPECT_EQ(anim.AddSkelAnimsData(data.get(), 0x20010, set), 1);
        EXPECT_EQ(set, 0);
        anim.BuildKeyIndex(0, true);
    }

    void Play(uint16_t clip, float fade = 100.0f, int32_t type = 3, float start = 0.0f, uint32_t loopMode = 4) {
        anim.PlayAnimation(clip, fade, type, start, loopMode, 1.0f, 0, nullptr, false);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            anim.RefreshPose(true);
        }
    }
    uint16_t Group(const char* name) { return static_cast<uint16_t>(data->FindGroup(name)); }

    AnimFixtureFiles files;
    testing::GisPtr data = LoadGis("play53.gis");
    FrameTimeControl frameTime;
    RecordingModel model;
    SkeletalAnim anim{&frameTime};
};

TEST_F(ClipPlayer, NumbersAndQueriesOfTheSet) {
    EXPECT_EQ(anim.GetAnimCount(-1), 7);
    EXPECT_EQ(anim.FindAnimNumber("Run"), kRun);
    EXPECT_EQ(anim.FindAnimNumber("Nothing"), 0xFFFF);
    EXPECT_FLOAT_EQ(anim.GetAnimLength(kWalk), 600.0f);
    EXPECT_STREQ(anim.GetAnimName(kOnce), "Once");
    EXPECT_FALSE(anim.IsAnimLoop(kOnce));
    EXPECT_EQ(anim.GetAnimTime(40), -1.0f);
    // Another file numbers its clips after these; asking past the main set still finds them.
    auto second = LoadGis("shared53.gis");
    // Filed by its path's hash, as the manager files it.
    second->SetName(second->GetName(), common::HashString(NormalizeResPath("shared53.gis").c_str()));
    second->AddRef();
    int32_t set = -1;
    ASSERT_EQ(anim.AddSkelAnimsData(second.get(), 0x20010, set), 1);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(anim.GetAnimCount(-1), 10);
    EXPECT_EQ(anim.FindAnimNumber("Second"), 8);
    EXPECT_FLOAT_EQ(anim.GetAnimLength(8), 40.0f);
    EXPECT_TRUE(files.log.Contains("anim index [8] is larger then anim count[7]"));
    EXPECT_EQ(anim.AddSkelAnimsData(second.get(), 0x10000, set), -2);
    anim.RemoveSkelAnimsData("shared53.gis", set);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(anim.GetAnimCount(-1), 7);
}

TEST_F(ClipPlayer, StartsAndTransitions) {
    Play(kWalk, 500.0f);
    EXPECT_EQ(anim.transitType, 0);
    EXPECT_FLOAT_EQ(anim.fadeRemaining, 0.0f);
    EXPECT_EQ(model.changes, 1);
    Frames(3);
    EXPECT_DOUBLE_EQ(anim.current.clock.Time(), 30.0);
    // The clip in front replayed from -1 keeps its time; from 0 it restarts.
    Play(kWalk, 100.0f, 3, -1.0f);
    EXPECT_DOUBLE_EQ(anim.current.clock.Time(), 30.0);
    Play(kWalk, 100.0f, 3, 0.0f);
    EXPECT_DOUBLE_EQ(anim.current.clock.Time(), 0.0);
    struct Step {
        uint16_t clip;
        int32_t type;
        float start;
        int frames;  // before the start
        int32_t transit;
        float fade;
        bool previousPlays;
    };
    const Step steps[] = {
        {kRun, 2, 0.0f, 20, 2, 100.0f, false},   // below 3 the clip faded from stops
        {kIdle, 3, 0.0f, 0, 1, 100.0f, true},    // a fade still running goes on as type 1
        {kFlat, 3, 0.0f, 20, 3, 100.0f, true},   // type 3 keeps the clip faded from playing
        {kArm, 4, 0.0f, 20, 3, 100.0f, true},    // no morph triggers: a plain cross-fade
        {kOnce, 3, 250.0f, 20, 0, 0.0f, false},  // a clip that does not loop, started past its end
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clip);
        Frames(step.frames);
        Play(step.clip, 100.0f, step.type, step.start, 0);
        EXPECT_EQ(anim.transitType, step.transit);
        EXPECT_FLOAT_EQ(anim.fadeLength, step.fade);
        EXPECT_EQ(anim.previous.IsPlaying(), step.previousPlays);
    }
    EXPECT_DOUBLE_EQ(anim.current.clock.Time(), 200.0);
}

TEST_F(ClipPlayer, TheTransitionTableGivesTypeAndFade) {
    Play(kIdle);
    Frames(2);
    anim.PlayAnimation(kWalk, -1.0f, 16, 0.0f, 4, 1.0f, 0, nullptr, false);
    EXPECT_EQ(anim.transitType, 2);
    EXPECT_FLOAT_EQ(anim.fadeLength, 200.0f);
    EXPECT_FALSE(anim.previous.IsPlaying());
}

TEST_F(ClipPlayer, TheOnKeyRuleLeavesTheKeyToCross) {
    struct Case {
        float start;
        uint16_t key, hint;
    };
    for (const Case& c : {Case{0.0f, 0, 6}, Case{100.0f, 1, 0}, Case{150.0f, 1, 1}}) {
        Play(kWalk, 0.0f, 0, c.start);
        EXPECT_EQ(anim.current.keyIndex, c.key) << c.start;
        EXPECT_EQ(anim.current.keyHint, c.hint) << c.start;
    }
}

TEST_F(ClipPlayer, MorphTriggersSynchroniseTheClips) {
    Play(kWalk);
    Frames(25);  // 250 ms: past trigger l (key 1, 100 ms)
    anim.PlayAnimation(kRun, 100.0f, 4, 0.0f, 4, 1.0f, 0, nullptr, false);
    ASSERT_EQ(anim.transitType, SkeletalAnim::kTransitSync);
    // Walk's l@100 meets Run's l@0; from l to r is 300 ms in Walk, 200 in Run: Run stands 100 ms
    // in (250 - 100 = 150 of Walk, times 200 / 300), and Walk runs 1.5 times Run's speed.
    EXPECT_NEAR(anim.current.clock.Time(), 100.0, 1e-3);
    EXPECT_NEAR(anim.previous.clock.Speed(), 1.5f, 1e-5f);
    EXPECT_TRUE(anim.previous.IsPlaying());
    // A single trigger on one side takes the ratio of the lengths.
    Play(kWalk, 0.0f, 0);
    Frames(45);
    anim.PlayAnimation(kIdle, 100.0f, 4, 0.0f, 4, 1.0f, 0, nullptr, false);
    ASSERT_EQ(anim.transitType, SkeletalAnim::kTransitSync);
    EXPECT_NEAR(anim.previous.clock.Speed(), 600.0f / 400.0f, 1e-5f);
}

TEST_F(ClipPlayer, AClipWithoutLengthOrTriggerDistanceSynchronisesAtRatioOne) {
    Play(kWalk);
    Frames(25);
    anim.PlayAnimation(kStill, 100.0f, 4, 0.0f, 4, 1.0f, 0, nullptr, false);
    ASSERT_EQ(anim.transitType, SkeletalAnim::kTransitSync);
    EXPECT_FLOAT_EQ(anim.previous.clock.Speed(), 1.0f);
    // Shown once although it does not move.
    EXPECT_EQ(anim.poseStale, 1);
}

TEST_F(ClipPlayer, GroupsKeepTheirTopPriorityMembersWithTheMainFirst) {
    struct Member {
        uint16_t clip;
        float weight;
        float speed;
    };
    struct Case {
        const char* group;
        std::vector<Member> members;  // the main clip, then the layers
    };
    const Case cases[] = {
        {"Mix", {{kWalk, 0.75f, 1.0f}, {kIdle, 0.25f, 1.0f}}},
        {"Full", {{kRun, 0.5f, 1.0f}, {kArm, 0.5f, 1.0f}}},  // the arm alone raises no priority
        {"Neg", {{kWalk, 1.0f, 1.0f}}},
        {"Sync", {{kWalk, 0.5f, 2.0f}, {kRun, 0.5f, 1.0f}}},
        // A link to itself is cancelled: the member plays at its own rate (the file gives a linked
        // member none, so 1).
        {"Self", {{kWalk, 0.5f, 1.0f}, {kRun, 0.5f, 1.0f}}},
        {"Chain", {{kWalk, 1.0f / 3, 2.0f}, {kRun, 1.0f / 3, 1.0f}, {kIdle, 1.0f / 3, 2.0f * 400 / 600}}},
        {"Zero", {{kIdle, 0.5f, 1.0f}, {kWalk, 0.5f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        ASSERT_TRUE(anim.PlayAnimGroup(Group(c.group), 0.0f, 0, 1.0f));
        ASSERT_EQ(anim.currentLayers.size() + 1, c.members.size());
        for (size_t i = 0; i < c.members.size(); ++i) {
            const AnimChannel& channel = i == 0 ? anim.current : anim.currentLayers[i - 1];
            EXPECT_EQ(channel.clipId, c.members[i].clip) << i;
            EXPECT_NEAR(channel.weight, c.members[i].weight, 1e-5f) << i;
            EXPECT_NEAR(channel.clock.Speed(), c.members[i].speed, 1e-5f) << i;
        }
    }
    // Members answer for their clocks.
    ASSERT_TRUE(anim.PlayAnimGroup(Group("Mix"), 0.0f, 0, 1.0f));
    Frames(5);
    EXPECT_TRUE(anim.IsPlaying(kIdle));
    EXPECT_FALSE(anim.IsAnimAtEnd(kIdle));
    EXPECT_FLOAT_EQ(anim.GetAnimTime(kIdle), 50.0f);
    EXPECT_FALSE(anim.IsPlaying(kRun));
    EXPECT_FALSE(anim.PlayAnimGroup(Group("Lonely"), 0.0f, 0, 1.0f));
    EXPECT_TRUE(files.log.Contains("Animation Add Must Have Group Size 2!"));
}

TEST_F(ClipPlayer, AdditiveGroupsPlayTheirFirstMemberOverTheirDifference) {
    Play(kIdle);
    ASSERT_TRUE(anim.PlayAnimGroup(Group("Added"), 0.0f, 0, 1.0f));
    EXPECT_EQ(anim.current.clipId, kWalk);
    EXPECT_EQ(anim.combineMode, 1);
    ASSERT_NE(anim.combinePose, nullptr);
    // Both start at the origin: no difference at time 0.
    EXPECT_FLOAT_EQ(anim.combinePose->bones[0].position.x, 0.0f);
    EXPECT_FALSE(anim.PlayAnimGroup(Group("Added"), 0.0f, 0, 1.0f));
}

TEST_F(ClipPlayer, SegmentsPlayTheirRange) {
    ASSERT_TRUE(anim.PlayAnimSegment("WalkPart"));
    EXPECT_EQ(anim.current.clipId, kWalk);
    EXPECT_DOUBLE_EQ(anim.current.clock.Time(), 100.0);
    EXPECT_FLOAT_EQ(anim.current.clock.Speed(), 2.0f);
    EXPECT_DOUBLE_EQ(anim.current.clock.RangeEnd(), 300.0);
    EXPECT_FALSE(anim.current.clock.Looping());
    EXPECT_FALSE(anim.PlayAnimSegment("Nowhere"));
}

TEST_F(ClipPlayer, SpeedRatesAreLimited) {
    Play(kWalk);
    anim.SetSpeedRate(25.0f, 0xFFFF);
    EXPECT_TRUE(files.log.Contains("the speed rate of animation [play53.gis : Walk] exceed the limit of 20.000000"));
    EXPECT_FLOAT_EQ(anim.globalRate, 20.0f);
    EXPECT_FLOAT_EQ(anim.current.clock.Speed(), 20.0f);
    anim.SetSpeedRate(0.0f, kWalk);
    EXPECT_FLOAT_EQ(anim.current.clock.Speed(), 20.0f);
    anim.SetSpeedRate(0.5f, kWalk);
    EXPECT_FLOAT_EQ(anim.current.clock.Speed(), 0.5f);
    EXPECT_FLOAT_EQ(anim.animRate[kWalk], 0.5f);
}

TEST_F(ClipPlayer, ThePoseFollowsTheFilesKeys) {
    Play(kWalk);
    Frames(15);
    ASSERT_NE(anim.outputPose, nullptr);
    EXPECT_NEAR(anim.outputPose->bones[0].position.x, 1.5f, 1e-4f);
    EXPECT_NEAR(anim.outputPose->bones[1].position.x, 0.75f, 1e-4f);
    // The arm clip drives the arm's sub-tree alone.
    EXPECT_TRUE(anim.IsMainFullSkeleton());
    Play(kArm, 0.0f, 0);
    EXPECT_FALSE(anim.IsMainFullSkeleton());
    Play(kRun, 0.0f, 0);
    EXPECT_TRUE(anim.IsMainFullSkeleton());
    // Back at a key: the clip's bones at that key, the others at their base pose.
    anim.SetSkeleton(std::vector<uint8_t>{255, 0, 0}.data(), {"root", "arm", "tail"},
                     {common::HashString("root"), common::HashString("arm"), common::HashString("tail")},
                     {math3d::TransInfo{}, math3d::TransInfo{},
                      [] {
                          math3d::TransInfo tail;
                          tail.position = {0.0f, 9.0f, 0.0f};
                          return tail;
                      }()},
                     3, "");
    anim.BuildKeyIndex(0, true);
    Play(kRun, 0.0f, 0);
    anim.ResetToBasePose(2);
    EXPECT_NEAR(anim.outputPose->bones[0].position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(anim.outputPose->bones[2].position.y, 9.0f, 1e-5f);
    EXPECT_NEAR(anim.boneMatrices[2].m[3][1], 9.0f, 1e-5f);
    anim.PlayAnimationAdd(kWalk, 0.0f, 1.0f, 4, 1);
    anim.Clear();
    EXPECT_EQ(anim.GetAnimCount(-1), 0);
    EXPECT_TRUE(anim.firstPlay);
    EXPECT_EQ(anim.partner, nullptr);
}

}  // namespace
}  // namespace zubo::world

namespace zubo::world {
namespace {

TEST_F(ClipPlayer, TheAdditiveClipAddsItsMotionSinceItsStart) {
    Play(kFlat, 0.0f, 0);
    anim.PlayAnimationAdd(kWalk, 0.0f, 1.0f, 4, 1);
    EXPECT_EQ(model.changes, 2);
    ASSERT_NE(anim.additive, nullptr);
    EXPECT_TRUE(anim.additive->started);
    Frames(20);
    // Both move 1 per 100 ms: the main clip's 2 and the additive clip's 2 since its start.
    EXPECT_NEAR(anim.outputPose->bones[0].position.x, 4.0f, 1e-3f);
    EXPECT_NEAR(anim.GetAdditiveTime(), 200.0f, 1e-3f);
    anim.StopAnimationAdd(kRun);
    EXPECT_GE(anim.GetAdditiveTime(), 0.0f);
    anim.StopAnimationAdd(0xFFFF);
    EXPECT_EQ(anim.GetAdditiveTime(), -1.0f);
}

// 0 root; under it 1 arm and 5 hand(mirrored); under arm 2 eye_r, 3 expr_kx_eye and 4 hand.
class AttachSlots : public ClipPlayer {
protected:
    AttachSlots() {
        const std::vector<std::string> names = {"root", "arm", "eye_r", "expr_kx_eye", "hand", "hand(mirrored)"};
        std::vector<uint32_t> hashes;
        for (const std::string& name : names) {
            hashes.push_back(common::HashString(name.c_str()));
        }
        const uint8_t parents[] = {255, 0, 1, 1, 1, 0};
        EXPECT_TRUE(anim.SetSkeleton(parents, names, hashes, std::vector<math3d::TransInfo>(6), 6, ""));
        anim.BuildKeyIndex(0, true);
    }
    std::vector<uint8_t> Bones(int slot) const {
        return anim.overlays[slot] != nullptr ? anim.overlays[slot]->bones : std::vector<uint8_t>{};
    }
};

TEST_F(AttachSlots, SlotsCollectTheirSubtreeWithTheEyeRuleAndTwins) {
    struct Case {
        int16_t root, stop;
        int32_t slot;
        std::vector<uint8_t> bones;
    };
    const Case cases[] = {
        {1, -1, 1, {1, 4, 3}},     // eye_r is not driven; expr_kx_eye is
        {1, -1, 0, {1, 4, 3, 2}},  // slot 0 drives every bone
        {4, -1, 0, {4, 5}},        // one bone brings its mirrored twin
        {1, 4, 0, {1, 3, 2}},      // the stop bone's sub-tree is left out; more than one: no twin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        anim.nonEyeBones.clear();
        anim.PlayAnimationAttach(kRun, c.root, c.stop, c.slot, 0.0f, true, -1.0f, 0);
        EXPECT_EQ(Bones(c.slot), c.bones);
    }
    anim.StopAnimationAttach(0, 0);
    EXPECT_NE(anim.overlays[0], nullptr);
    anim.StopAnimationAttach(0, -1);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(anim.overlays[slot], nullptr);
        EXPECT_EQ(anim.fadingOverlays[slot], nullptr);
    }
}

TEST_F(AttachSlots, SlotOneBlendsSevenTenthsOfThePoseWithItsMotion) {
    Play(kWalk, 0.0f, 0);
    // Held at half of Run (150 ms: arm at 0.75); its own start (arm at 0) is the reference without
    // a slot 2 clip.
    anim.PlayAnimationAttach(kRun, 1, -1, 1, 0.0f, true, 0.5f, 0);
    Frames(20);
    const float main = 0.5f * 2.0f;
    EXPECT_NEAR(anim.outputPose->bones[1].position.x, 0.7f * main + 0.3f * 0.75f + 0.75f, 1e-3f);
    // The root is not the slot's.
    EXPECT_NEAR(anim.outputPose->bones[0].position.x, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace zubo::world
