/*
 * Checks how SkeletalAnim builds a pose from clips, layers, a partner and cross-fades. The
 * PoseEvaluation fixture gives every bone a random record that does not change with clip time, so
 * an expected pose follows from arithmetic on those records alone. A test alters the scripted
 * clips or the channels, runs Update, SampleChannel or SampleBone, and compares bones of
 * current.pose through ExpectSame, ExpectBlend or direct checks. Frames have a fixed length, so
 * clocks, fades and key hints move by known steps, and in tests with several updates each one
 * starts from the state the last one left. RecordingSteps notes the calls the evaluation makes
 * through ISkeletalAnimSteps.
 */
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/i_skeletal_anim_steps.h"
#include "engine/world/anim/skeletal_anim.h"
#include "tests/engine/world/anim/scripted_clip_set.h"

namespace zubo::world {
namespace {

using math3d::TransInfo;
using testing::ScriptedClipSet;

// Bound used by ExpectSame. ExpectBlend allows 1e-4 instead, as its expected values are computed
// along another route.
constexpr float kTolerance = 1e-5f;

class RecordingSteps final : public ISkeletalAnimSteps {
public:
    void StepOverlay(AnimChannel&, bool isPrevious, int32_t slot) override {
        // Slots of the previous channel are stored as -1 - slot, so slot 0 gives -1 and cannot be
        // confused with slot 0 of the current channel.
        overlaySteps.push_back(isPrevious ? -1 - slot : slot);
    }
    void PostPose() override { ++postPoses; }
    // The hint is copied at the moment of the call, which lets a test see where the walk stood
    // even though keyHint moves on afterwards.
    void CheckEventKey(AnimChannel&, AnimChannel& current) override { checkedHints.push_back(current.keyHint); }
    void PostSample() override { ++postSamples; }

    std::vector<int32_t> overlaySteps;
    std::vector<uint16_t> checkedHints;
    int postPoses = 0;
    int postSamples = 0;
};

TransInfo RandomRecord(std::mt19937& random) {
    std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
    // Sizes keep away from zero and below, so a scale is never degenerate or mirrored.
    std::uniform_real_distribution<float> sizes(0.5f, 2.0f);
    // UnitRandom draws from Eigen's own random source, not from the generator passed in; the
    // generator decides position and scale.
    Eigen::Quaternionf q = Eigen::Quaternionf::UnitRandom();
    TransInfo prs;
    prs.position = {spread(random), spread(random), spread(random)};
    prs.rotation = {q.x(), q.y(), q.z(), q.w()};
    prs.scale = {sizes(random), sizes(random), sizes(random)};
    return prs;
}

// Eigen's constructor takes w first, while the engine's quaternion lists x, y, z, w. Swapping the
// order here would still compile and compare wrong turns.
Eigen::Quaternionf ToEigen(const Quaternion& q) { return {q.w, q.x, q.y, q.z}; }

// Eigen's slerp and plain linear blends stand behind the expected records.
void ExpectBlend(const TransInfo& got, const TransInfo& from, const TransInfo& to, float t) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.position[i], from.position[i] + (to.position[i] - from.position[i]) * t, 1e-4f);
        EXPECT_NEAR(got.scale[i], from.scale[i] + (to.scale[i] - from.scale[i]) * t, 1e-4f);
    }
    const Eigen::Quaternionf want = ToEigen(from.rotation).slerp(t, ToEigen(to.rotation));
    // q and -q are the same turn, so the absolute dot product is compared with 1 and not the four
    // components.
    EXPECT_NEAR(std::abs(ToEigen(got.rotation).dot(want)), 1.0f, 1e-4f);
}

// Compares two records within kTolerance, with rotations matched up to sign as in ExpectBlend.
void ExpectSame(const TransInfo& got, const TransInfo& want) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.position[i], want.position[i], kTolerance);
        EXPECT_NEAR(got.scale[i], want.scale[i], kTolerance);
    }
    EXPECT_NEAR(std::abs(got.rotation.Dot(want.rotation)), 1.0f, kTolerance);
}

// A chain skeleton 0 - 1 - 2 - 3 with clip 0 (pose A) and clip 1 (pose B) on every bone; frames of
// 10 ms.
class PoseEvaluation : public ::testing::Test {
protected:
    static constexpr uint16_t kBones = 4;

    PoseEvaluation() {
        frameTime.SetFixedFrameTime(10.0f);
        anim.boneCount = kBones;
        for (uint8_t b = 0; b < kBones; ++b) {
            // Bone 2, for example, gets parent 1 and first child 3; bone 0 has no parent and bone
            // 3 no child.
            anim.boneParent[b] = b == 0 ? kNoBone : static_cast<uint8_t>(b - 1);
            anim.boneFirstChild[b] = b + 1 < kBones ? static_cast<uint8_t>(b + 1) : kNoBone;
        }
        std::mt19937 random(1107);
        set.clips.resize(3);
        for (uint8_t b = 0; b < kBones; ++b) {
            a[b] = RandomRecord(random);
            bPose[b] = RandomRecord(random);
            c[b] = RandomRecord(random);
            set.clips[0].tracks[b] = a[b];
            set.clips[1].tracks[b] = bPose[b];
            set.clips[2].tracks[b] = c[b];
        }
        // The animation refers to the set by address, so a test can edit set.clips after this and
        // the next update works with the edited clips.
        anim.clipSets = {&set};
        anim.setClipCounts = {3};
        anim.steps = &steps;
        Play(anim.current, 0);
    }

    // Sets a channel going on a clip of set 0. The length of 1000 ms is put on the clock directly,
    // so a test may shorten it afterwards.
    void Play(AnimChannel& channel, uint16_t clip) {
        channel.setNumber = 0;
        channel.clipId = clip;
        channel.clock.SetLength(1000.0);
        channel.clock.Play();
    }

    // Appends a playing layer to those of the current channel. The reference is meant for setup
    // right after the call; once further layers are added or an update may erase some, the tests
    // go through currentLayers by index.
    AnimChannel& AddLayer(uint16_t clip, float weight, int32_t priority) {
        anim.currentLayers.emplace_back(&frameTime);
        AnimChannel& layer = anim.currentLayers.back();
        Play(layer, clip);
        layer.weight = weight;
        layer.priority = priority;
        return layer;
    }

    // Needs a pose to exist: before the first sampling current.pose is null, as
    // UpdateWithoutPose... and UnavailableClip... check.
    const TransInfo& Out(uint8_t bone) const { return anim.current.pose->bones[bone]; }

    // Declared ahead of anim, because anim is constructed with its address and members are built
    // in order of declaration.
    FrameTimeControl frameTime;
    SkeletalAnim anim{&frameTime};
    ScriptedClipSet set;
    RecordingSteps steps;
    TransInfo a[kBones], bPose[kBones], c[kBones];
};

// The current clip counts with weight 1, so a layer of weight w at the same priority ends at w /
// (1 + w): 0.25 gives 0.2, 1 gives 0.5 and 3 gives 0.75.
TEST_F(PoseEvaluation, SamePriorityLayerEndsAtItsShareOfTheWeight) {
    for (const float w : {0.25f, 0.5f, 1.0f, 3.0f}) {
        SCOPED_TRACE(w);
        // Without this the layers of earlier weights would stay and add to the total.
        anim.currentLayers.clear();
        AddLayer(1, w, 0);
        anim.Update(true);
        for (uint8_t b = 0; b < kBones; ++b) {
            ExpectBlend(Out(b), a[b], bPose[b], w / (1.0f + w));
        }
        EXPECT_EQ(anim.outputPose, anim.current.pose.get());
    }
}

// A layer above the base priority does not share with it: even at weight 0.4 the bones with a
// track come out as pose B entirely. Bones 1 and 3 have lost their track and keep pose A.
TEST_F(PoseEvaluation, HigherPriorityLayerReplacesWhereItHasTracks) {
    set.clips[1].tracks.erase(1);
    set.clips[1].tracks.erase(3);
    AddLayer(1, 0.4f, 1);
    anim.Update(true);
    ExpectSame(Out(0), bPose[0]);
    ExpectSame(Out(1), a[1]);
    ExpectSame(Out(2), bPose[2]);
    ExpectSame(Out(3), a[3]);
}

TEST_F(PoseEvaluation, ComponentWithoutAccumulatedWeightStaysAsItIs) {
    // Bone 2 still has its track but is marked unkeyed, so the layer brings no weight for it and
    // the sampled pose A must survive, without a division by a zero total.
    set.clips[1].unkeyed = {2};
    AddLayer(1, 1.0f, 1);
    anim.Update(true);
    ExpectSame(Out(2), a[2]);
    ExpectSame(Out(1), bPose[1]);
}

// A fade is applied with the value it had before the update lowers it. After the third update it
// stands at -0.125, yet the layer is still in the list; the next update removes it.
TEST_F(PoseEvaluation, StoppedLayerFadesAndIsErased) {
    // 125 ms frames take 0.375 of fade each: 1, 0.625, 0.25, then erased on the fourth update.
    frameTime.SetFixedFrameTime(125.0f);
    // The stopped layer is fully set up before the second AddLayer, since adding to the container
    // may move its elements.
    AnimChannel& fading = AddLayer(1, 1.0f, 0);
    fading.clock.SetPlaying(false);
    fading.fade = 1.0f;
    AddLayer(2, 1.0f, 0);
    const float fades[] = {1.0f, 0.625f, 0.25f};
    for (const float fade : fades) {
        SCOPED_TRACE(fade);
        anim.Update(true);
        ASSERT_EQ(anim.currentLayers.size(), 2u);
        EXPECT_NEAR(anim.currentLayers[0].fade, fade - 0.375f, 1e-6f);
        // current (1), the fading layer (weight 1 x fade of accumulated 2), the playing one (1 of 3).
        TransInfo expected = a[0];
        // The fade scales the layer's share, not the weight it adds to the total: at 0.625 the
        // share is 0.3125, and the next layer still gets 1 of 3.
        const float half[3] = {fade / 2.0f, fade / 2.0f, fade / 2.0f};
        const float third[3] = {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
        expected.LerpPerChannel(bPose[0], half);
        expected.LerpPerChannel(c[0], third);
        ExpectSame(Out(0), expected);
    }
    anim.Update(true);
    ASSERT_EQ(anim.currentLayers.size(), 1u);
    EXPECT_EQ(anim.currentLayers[0].clipId, 2);
    // With the faded layer gone the total is 2 again, so the remaining layer weighs one half.
    ExpectBlend(Out(0), a[0], c[0], 0.5f);
}

// The clock goes from 95 past its end at 100 within one frame of 10 ms and, not looping, stops.
// The fade is set to 1 in that update and not yet lowered.
TEST_F(PoseEvaluation, LayerThatStopsStartsFadingFromOne) {
    AnimChannel& layer = AddLayer(1, 1.0f, 0);
    layer.clock.SetLength(100.0);
    layer.clock.SetLoop(false);
    layer.clock.SetTime(95.0);
    anim.Update(true);
    EXPECT_FALSE(anim.currentLayers[0].IsPlaying());
    EXPECT_FLOAT_EQ(anim.currentLayers[0].fade, 1.0f);
}

TEST_F(PoseEvaluation, SplitBodyTakesThePartnerBelowBodyPartZero) {
    AnimOverlay overlay(&frameTime);
    Play(overlay.channel, 1);
    anim.partner = &overlay;
    anim.combineMode = SkeletalAnim::kSplitBody;
    // Bones marked 0 take the partner's pose and the others keep the current one, so the split
    // lies between bones 1 and 2.
    anim.bodyPart = {1, 1, 0, 0};
    anim.Update(true);
    ExpectSame(Out(0), a[0]);
    ExpectSame(Out(1), a[1]);
    ExpectSame(Out(2), bPose[2]);
    ExpectSame(Out(3), bPose[3]);
}

// The partner's first pose is kept as its start, and later updates add what has changed since
// then. The first update therefore has to leave pose A untouched.
TEST_F(PoseEvaluation, PartnerAddsItsDifferenceFromItsStart) {
    AnimOverlay overlay(&frameTime);
    Play(overlay.channel, 1);
    anim.partner = &overlay;
    anim.Update(true);
    // Started on pose B: no difference yet.
    EXPECT_TRUE(overlay.started);
    for (uint8_t b = 0; b < kBones; ++b) {
        ExpectSame(Out(b), a[b]);
    }
    anim.combineMode = 1;
    // Swapping the tracks from pose B to pose C makes the difference C - B without depending on
    // clip time.
    for (uint8_t b = 0; b < kBones; ++b) {
        set.clips[1].tracks[b] = c[b];
    }
    anim.Update(true);
    for (uint8_t b = 0; b < kBones; ++b) {
        // The change of rotation is C times the inverse of B, applied from the left to A. For unit
        // quaternions the conjugate is the inverse.
        const Eigen::Quaternionf difference = ToEigen(c[b].rotation) * ToEigen(bPose[b].rotation).conjugate();
        const Eigen::Quaternionf want = difference * ToEigen(a[b].rotation);
        EXPECT_NEAR(std::abs(ToEigen(Out(b).rotation).dot(want)), 1.0f, 1e-4f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Out(b).position[i], a[b].position[i] + c[b].position[i] - bPose[b].position[i], 1e-4f);
            EXPECT_NEAR(Out(b).scale[i], a[b].scale[i] + c[b].scale[i] - bPose[b].scale[i], 1e-4f);
        }
    }
}

TEST_F(PoseEvaluation, WholeSkeletonPassSkipsFlaggedBonesButSubtreePassDoesNot) {
    anim.boneFlags[2] = SkeletalAnim::kBoneSkipWhole;
    anim.Update(true);
    ExpectSame(Out(1), a[1]);
    // The pose is new and the skipped bone is not written, so it still holds the default record.
    ExpectSame(Out(2), TransInfo{});
    // A root bone makes the clip cover the part of the skeleton below bone 1; that pass samples
    // bone 2 despite its flag.
    set.clips[0].rootBone = 1;
    anim.Update(true);
    ExpectSame(Out(2), a[2]);
}

TEST_F(PoseEvaluation, BoneWeightsBelowTheBoundSkipTheBone) {
    struct Case {
        float weight;
        bool sampled;
    };
    // Widened to double, 0.00001f lies just below the bound.
    const Case cases[] = {{0.00002f, true}, {0.00001f, false}, {0.0f, false}, {1.0f, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.weight);
        // A fresh pose for each case, otherwise bone 1 could still show the sample of an earlier
        // case.
        anim.current.pose.reset();
        float weights[kBones] = {1.0f, test.weight, 1.0f, 1.0f};
        anim.SampleChannel(anim.current, 0, weights);
        ExpectSame(Out(1), test.sampled ? a[1] : TransInfo{});
    }
}

// The hint steps key by key from its old value to the key of the new time, and CheckEventKey is
// called when it meets syncKey. With hint 8, time 250 and syncKey 0 it passes the end to 0, is
// checked there once, and stops at 2.
TEST_F(PoseEvaluation, KeyHintWalksTowardsTheKeyIndex) {
    struct Case {
        uint16_t hint;
        double time;  // after the update's 10 ms
        bool reversed;
        uint16_t syncKey;
        uint16_t finalHint;
        std::vector<uint16_t> checked;
    };
    const Case cases[] = {
        {8, 250.0, false, 9, 2, {}},   // past the end straight to 0: the hint is never seen at 9
        {8, 250.0, false, 0, 2, {0}},  //
        {8, 950.0, false, 9, 9, {9}},  // the key index itself is the last key
        {5, 150.0, true, 3, 1, {3}},   // backwards
        {1, 750.0, true, 0, 7, {0}},   // backwards through 0 to the last key
    };
    // The sync transition needs a previous channel, so one is set playing beside the current clip.
    Play(anim.previous, 2);
    anim.transitType = SkeletalAnim::kTransitSync;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hint);
        steps.checkedHints.clear();
        set.clips[0].syncKey = test.syncKey;
        anim.current.clock.SetReversed(test.reversed);
        // The clock is set one frame short of the wanted time, on the side it comes from, so the
        // update's 10 ms land on test.time.
        anim.current.clock.SetTime(test.reversed ? test.time + 10.0 : test.time - 10.0);
        anim.current.keyHint = test.hint;
        anim.Update(true);
        EXPECT_EQ(anim.current.keyHint, test.finalHint);
        EXPECT_EQ(steps.checkedHints, test.checked);
    }
}

// Bits 1, 2 and 4 of the locks hold x, y and z. Locks 1 | 4 with a zero lock position keep 9 and 7
// from before and sample y; lock 2 takes y = 4 from the lock position.
TEST_F(PoseEvaluation, TranslationLocksAndOffsetSetsShapeTheSamples) {
    struct Case {
        uint32_t locks;
        Vector3 lockPosition;
        uint8_t ignoreLocks;
        Vector3 before;
    };
    const Vector3 before(9.0f, 8.0f, 7.0f);
    const Case cases[] = {
        {1 | 4, {0.0f, 0.0f, 0.0f}, 0, before},  // a zero lock position keeps the values of before
        {2, {3.0f, 4.0f, 5.0f}, 0, before},      // otherwise the lock position's
        {7, {3.0f, 4.0f, 5.0f}, 1, before},      // a channel may leave the locks aside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locks);
        anim.translationLocks[1] = c.locks;
        anim.lockPosition = c.lockPosition;
        anim.current.ignoreLocks = c.ignoreLocks;
        // Puts known values in the pose first, since these are what a locked axis keeps when the
        // lock position is zero.
        anim.current.EnsurePose().bones[1].position = c.before;
        ASSERT_TRUE(anim.SampleBone(anim.current, 1));
        const Vector3 source = c.lockPosition.IsZero() ? c.before : c.lockPosition;
        for (int axis = 0; axis < 3; ++axis) {
            const bool locked = c.ignoreLocks == 0 && (c.locks & (1u << axis)) != 0;
            EXPECT_FLOAT_EQ(Out(1).position[axis], locked ? source[axis] : a[1].position[axis]) << axis;
        }
    }
    // The locks would otherwise still act on bone 1 and hide what the offset does to its position.
    anim.translationLocks[1] = 0;
    // With an offset set, a bone of the set is scaled, moved and turned; the others are left alone.
    auto offsets = std::make_unique<std::map<uint8_t, BoneOffset>>();
    BoneOffset& offset = (*offsets)[1];
    offset.transform.position = {1.0f, 0.0f, 0.0f};
    offset.transform.scale = {2.0f, 5.0f, 5.0f};
    // A turn of 0.5 radians about z, written as the sine and cosine of half the angle.
    offset.transform.rotation = {0.0f, 0.0f, std::sin(0.25f), std::cos(0.25f)};
    anim.boneOffsets[1] = std::move(offsets);
    anim.referencePose[1].scale = {3.0f, 3.0f, 3.0f};
    // Selects boneOffsets[1]; the key 1 inside that map is the bone.
    anim.current.offsetSet = 1;
    // Bone 2 is not in the set. Resetting it shows that SampleBone reports success and yet leaves
    // the record alone.
    anim.current.pose->bones[2] = TransInfo{};
    ASSERT_TRUE(anim.SampleBone(anim.current, 1));
    EXPECT_TRUE(anim.SampleBone(anim.current, 2));
    ExpectSame(Out(2), TransInfo{});
    // The sample is scaled before it is moved: x becomes a.x * 2 + 1, not (a.x + 1) * 2.
    EXPECT_NEAR(Out(1).position.x, a[1].position.x * 2.0f + 1.0f, 1e-5f);
    // The scale comes from the reference pose; neither the sampled scale nor the offset's 2, 5, 5
    // enters it.
    EXPECT_TRUE(Out(1).scale.NearlyEquals({3.0f, 3.0f, 3.0f}));
    const Eigen::Quaternionf turned = ToEigen(offset.transform.rotation) * ToEigen(a[1].rotation);
    EXPECT_NEAR(std::abs(ToEigen(Out(1).rotation).dot(turned)), 1.0f, 1e-5f);
}

TEST(WrapIncrement, WrapsAtTheModulus) {
    struct Case {
        uint16_t counter, modulus, expected;
    };
    // The last case is a counter already beyond the modulus: it goes to 0, where a plain remainder
    // of 65536 by 5 would give 1.
    const Case cases[] = {{4, 5, 0}, {2, 5, 3}, {0, 1, 0}, {16, 17, 0}, {65535, 5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(WrapIncrement(c.counter, c.modulus), c.expected) << c.counter << " " << c.modulus;
    }
}

TEST_F(PoseEvaluation, FiredEventsKeepTheirOrderPastSeventeen) {
    for (int i = 0; i < 40; ++i) {
        // Time 5 lies inside the first 10 ms frame, so the first update crosses all forty events
        // at once.
        set.clips[0].events.push_back({5.0f, "hit" + std::to_string(i), i % 2 == 0 ? "" : "param"});
    }
    anim.Update(true);
    ASSERT_EQ(anim.firedEvents.Size(), 40);
    EXPECT_GE(anim.firedEvents.Capacity(), 40);
    for (uint16_t i = 0; i < 40; ++i) {
        const FiredEvent& event = anim.firedEvents.At(i);
        EXPECT_STREQ(event.name, ("hit" + std::to_string(i)).c_str());
        EXPECT_EQ(event.parameterHash == event.nameHash, i % 2 == 0);
    }
    ASSERT_EQ(anim.GetHistoryCount(), 40);
    EXPECT_EQ(anim.GetHistory(39), &anim.firedEvents.At(39));
    // One past the last index gives null and not a stale entry.
    EXPECT_EQ(anim.GetHistory(40), nullptr);
    ASSERT_EQ(anim.eventRecords.size(), 40u);
    EXPECT_EQ(anim.eventRecords[0].kind, 1u);
    // The second frame covers 10 to 20 ms, where no event lies, and the fired list is emptied and
    // not added to.
    anim.Update(true);
    EXPECT_EQ(anim.firedEvents.Size(), 0);
}

// The previous clip's share is fadeRemaining / fadeLength, taken before the frame is subtracted:
// 20 / 20 = 1, then 10 / 20 = 0.5. Reaching 0 stops the previous channel, and the update after
// that sets -1.
TEST_F(PoseEvaluation, CrossFadeOfASubtreeClipRunsDownAndEnds) {
    Play(anim.previous, 1);
    anim.previous.EnsurePose();
    set.clips[0].rootBone = 1;
    anim.fadeLength = 20.0f;
    anim.fadeRemaining = 20.0f;
    anim.Update(true);
    // t = 1: the sub-tree below bone 1 shows the previous clip; bone 0 is not the clip's.
    ExpectSame(Out(1), bPose[1]);
    ExpectSame(Out(3), bPose[3]);
    EXPECT_FLOAT_EQ(anim.fadeRemaining, 10.0f);
    EXPECT_EQ(steps.postPoses, 1);
    anim.Update(true);
    ExpectBlend(Out(2), a[2], bPose[2], 0.5f);
    EXPECT_FLOAT_EQ(anim.fadeRemaining, 0.0f);
    EXPECT_FALSE(anim.previous.IsPlaying());
    anim.Update(true);
    EXPECT_FLOAT_EQ(anim.fadeRemaining, -1.0f);
    ExpectSame(Out(2), a[2]);
}

// The layer's clip is not loaded, so the update gives up before it creates a pose or moves the
// layer's clock; no time is lost while waiting.
TEST_F(PoseEvaluation, UnavailableClipStopsTheEvaluation) {
    AnimChannel& layer = AddLayer(1, 1.0f, 0);
    set.clips[1].loaded = false;
    const double before = layer.clock.Time();
    anim.Update(true);
    EXPECT_EQ(anim.current.pose, nullptr);
    EXPECT_EQ(anim.currentLayers[0].clock.Time(), before);
    // Requested again at every update.
    EXPECT_EQ(std::count(set.requests.begin(), set.requests.end(), 1), 1);
    anim.Update(true);
    EXPECT_EQ(std::count(set.requests.begin(), set.requests.end(), 1), 2);
}

TEST_F(PoseEvaluation, UpdateWithoutPoseAdvancesAndMarksThePoseStale) {
    AddLayer(1, 1.0f, 0);
    // Clocks still advance without a pose, and poseStale remembers that sampling is owed.
    anim.Update(false);
    EXPECT_EQ(anim.current.pose, nullptr);
    EXPECT_EQ(anim.poseStale, 1);
    EXPECT_DOUBLE_EQ(anim.current.clock.Time(), 10.0);
    EXPECT_DOUBLE_EQ(anim.currentLayers[0].clock.Time(), 10.0);
    // A stopped clip samples once to refresh the stale pose.
    anim.current.clock.SetPlaying(false);
    anim.Update(true);
    ExpectBlend(Out(0), a[0], bPose[0], 0.5f);
    EXPECT_EQ(anim.poseStale, 0);
    EXPECT_EQ(anim.outputPose, anim.current.pose.get());
}

TEST_F(PoseEvaluation, CombinePoseAddsOrSubtracts) {
    AnimPose combine;
    std::mt19937 random(7);
    for (uint8_t b = 0; b < kBones; ++b) {
        combine.bones[b] = RandomRecord(random);
    }
    // The mode is the sign of the addition. The playing clip is sampled anew in each update, so
    // the second round starts from pose A and not from the first round's sum.
    for (const int32_t mode : {1, -1}) {
        anim.combineMode = mode;
        anim.combinePose = &combine;
        anim.Update(true);
        for (uint8_t b = 0; b < kBones; ++b) {
            TransInfo expected = a[b];
            expected.AddSigned(combine.bones[b], mode);
            ExpectSame(Out(b), expected);
        }
    }
}

}  // namespace
}  // namespace zubo::world
