/*
 * Drives a SpaceNode from a track whose samples can be worked out by hand, and compares the node's
 * placement and track record with them. Each scene update reads a fixed frame time from the game
 * service, samples the tracks of the scene's tracked nodes and then advances them, so a track's
 * time shows how often it was stepped. A track's reference count starts at 1 for the test itself,
 * so 2 means that a node holds it and 1 that the node has let go. The tables of
 * node_motion_expectations.inc supply the keys, the starting pose and the expected frames of the
 * cross-fade.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/sfx/i_track.h"
#include "tests/engine/world/null_track.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"
#include "node_motion_expectations.inc"
#include "tests/support/null_game.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Copies index for index, so a row of the table stays a row of the matrix and can be compared
// through GetRow.
math3d::Matrix3 ToMatrix3(const float (&rows)[3][3]) {
    math3d::Matrix3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = rows[i][j];
    return m;
}

// A track with linear position and scale keys over its length and one rotation, placed by its base
// (its sample first, then the base).
class LinearTrack final : public testing::NullTrack {
public:
    LinearTrack() : rotation(ToMatrix3(kTrackRotation)) {}

    // Counts without ever deleting, so a track can live on the test's stack and its count can
    // still be read after the node has dropped it.
    void AddRef() override { ++refCount; }
    void Release() override { --refCount; }
    void SetLocalTransform(const math3d::Transform& newBase) override { base = newBase; }
    const math3d::Transform& GetLocalTransform() const override { return base; }
    bool Play() override {
        playing = true;
        return true;
    }
    void Pause() override { playing = false; }
    // Sets the time outright, whereas Advance adds to it.
    void Update(float at) override { time = at; }
    float GetSpeed() const override { return rate; }
    bool GetPRS(Vector3* position, math3d::Matrix3* outRotation, Vector3* scale) const override {
        const math3d::Transform current = GetCurrentTransform();
        if (position != nullptr)
            *position = current.translation;
        if (outRotation != nullptr)
            *outRotation = current.rotation;
        if (scale != nullptr)
            *scale = current.scale;
        return true;
    }
    // Clamping u holds the first key before time 0 and the last key past the track's length. The
    // result is a reference to the one member sample, which the next call overwrites, so a caller
    // comparing two moments has to copy the first.
    const math3d::Transform& GetCurrentTransform() const override {
        const float u = std::clamp(time / kTrackLengthMs, 0.0f, 1.0f);
        sample = math3d::Transform();
        sample.translation = kTrack_t0 + (kTrack_t1 - kTrack_t0) * u;
        sample.scale = kTrack_s0 + (kTrack_s1 - kTrack_s0) * u;
        sample.SetRotation(rotation);
        sample *= base;
        return sample;
    }
    int32_t GetRefCount() const override { return refCount; }
    // The time runs on past the end without a clamp and whether or not the track is playing, so a
    // test can read from it exactly how many frames were added.
    bool Advance(float frameTimeMs) override {
        time += frameTimeMs * rate;
        return true;
    }
    void SetSpeed(float speed) override { rate = speed; }
    float GetDuration() const override { return kTrackLengthMs; }

    int32_t refCount = 1;
    bool playing = false;
    float time = 0.0f;
    float rate = 1.0f;
    math3d::Matrix3 rotation;
    math3d::Transform base;
    // Mutable because the const getter has to return a reference to something that outlives the
    // call.
    mutable math3d::Transform sample;
};

class FrameTimeGame final : public zubo::testing::NullGame {
public:
    float GetFrameTime() override { return kTrackFrameMs; }
};

class SceneTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetWorldServices().game = &game;
        node = SpaceNode::Create("tracked");
        scene->AddNode(node);
    }
    // The scene goes first, while the game service it was updated with is still registered.
    void TearDown() override {
        scene.reset();
        GetWorldServices().game = nullptr;
    }
    // The update runs before a track is attached, so the pose is settled and no blend time is
    // spent on it.
    void PlaceAtPoseA() {
        node->SetPosition(kPoseAPosition);
        node->SetRotation(ToMatrix3(kPoseARotation));
        node->SetScale(kPoseAScale);
        scene->Update();
    }

    zubo::testing::EngineWideLog log;
    FrameTimeGame game;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(0, 0, 0);
    SpaceNode* node = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(SceneTrackTest, AnAbsoluteCrossFadeMovesFromTheAttachPoseToTheTrackLikeSlerpAndLerp) {
    PlaceAtPoseA();
    LinearTrack track;
    ASSERT_TRUE(node->AttachToTrack(&track, kBlendMs, false, 7, 0));
    // One reference is the test's own, the other the node's.
    EXPECT_EQ(track.refCount, 2);
    EXPECT_TRUE(track.playing);
    for (size_t frame = 0; frame < kBlendFrames.size(); ++frame) {
        // One update per table row: the first row is the state after one frame of blending, not
        // the pose at the moment of attaching.
        scene->Update();
        const BlendFrame& expected = kBlendFrames[frame];
        const std::string what = "frame " + std::to_string(frame + 1);
        ExpectNear(node->GetPosition(), expected.position, 1e-4f, what);
        ExpectNear(node->GetScale(), expected.scale, 1e-4f, what);
        const math3d::Matrix3 expectedRotation = ToMatrix3(expected.rotation);
        for (int row = 0; row < 3; ++row)
            ExpectNear(node->GetRotation().GetRow(row), expectedRotation.GetRow(row), 1e-4f, what);
    }
    // The blend runs out: the track's own sample takes over.
    scene->Update();
    // An update samples first and advances afterwards, so the record belongs to the time one frame
    // before the track's present one. A second track set to that time gives the exact value to
    // expect.
    LinearTrack sampledBeforeTheAdvance;
    sampledBeforeTheAdvance.time = track.time - kTrackFrameMs;
    EXPECT_EQ(node->GetTrackRecord().translation, sampledBeforeTheAdvance.GetCurrentTransform().translation);
    EXPECT_EQ(node->GetBlendingOutTrack(), nullptr);
    node->DetachFromTrack(0.0f);
    EXPECT_EQ(track.refCount, 1);
}

TEST_F(SceneTrackTest, AttachRules) {
    LinearTrack first, second, shared;
    // Looks like a track that another node already holds: the test's reference and one more.
    shared.refCount = 2;
    EXPECT_FALSE(node->AttachToTrack(&first, 0.0f, false, 0, 0)) << "mask 0";
    ASSERT_TRUE(node->AttachToTrack(&first, 0.0f, false, 7, 0));
    EXPECT_FALSE(node->AttachToTrack(&first, 0.0f, false, 7, 0)) << "the current track again";
    EXPECT_FALSE(node->AttachToTrack(&shared, 0.0f, false, 7, 0));
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Do not use track instance for multiple target! ref count: 2"));
    EXPECT_EQ(node->GetTrack(), &first);

    // Below the blend threshold the new track replaces the old one at once.
    ASSERT_TRUE(node->AttachToTrack(&second, 0.00005f, false, 7, 0));
    EXPECT_EQ(first.refCount, 1);
    EXPECT_EQ(node->GetBlendingOutTrack(), nullptr);

    // A blend keeps the old track fading out; attaching that one again ends the blend first.
    ASSERT_TRUE(node->AttachToTrack(&first, 50.0f, false, 7, 0));
    // Both tracks are held now: first is the current one, second the one fading out.
    EXPECT_EQ(node->GetBlendingOutTrack(), &second);
    ASSERT_TRUE(node->AttachToTrack(&second, 0.0f, false, 7, 0));
    EXPECT_EQ(node->GetTrack(), &second);
    EXPECT_EQ(node->GetBlendingOutTrack(), nullptr);
    // Ending the blend lets go of second just before it is attached again, so it has to be set
    // playing anew. The counts below show that it is held once, not twice.
    EXPECT_FALSE(second.playing == false);
    EXPECT_EQ(first.refCount, 1);
    EXPECT_EQ(second.refCount, 2);

    // Detaching during a running blend (relative, as detaching is) keeps its blend time.
    ASSERT_TRUE(node->AttachToTrack(&first, 50.0f, false, 7, 0));
    // Before this call first was current and second was fading out. Detaching returns first and
    // makes it the fading track, which pushes second out at once.
    EXPECT_EQ(node->DetachFromTrack(30.0f), &first);
    EXPECT_EQ(node->GetTrack(), nullptr);
    EXPECT_EQ(node->GetBlendingOutTrack(), &first);
    EXPECT_EQ(second.refCount, 1);
    // Four frames of 10 ms make 40 ms, past the 30 ms asked for.
    for (int i = 0; i < 4; ++i)
        scene->Update();
    EXPECT_EQ(node->GetBlendingOutTrack(), nullptr) << "30 ms of 10 ms frames have run out";
    EXPECT_EQ(first.refCount, 1);
    EXPECT_FALSE(first.playing);
}

TEST_F(SceneTrackTest, TheMaskChoosesTheSampledChannels) {
    LinearTrack probe;
    const math3d::Transform sample = probe.GetCurrentTransform();
    // Bit 1 samples the translation, 2 the rotation and 4 the scale, so mask 5 takes translation
    // and scale. Mask 9 has bit 1 set and still samples nothing, as it is above 7.
    for (uint16_t mask = 1; mask <= 9; ++mask) {
        SCOPED_TRACE(mask);
        LinearTrack track;
        SpaceNode* tracked = SpaceNode::Create(nullptr);
        scene->AddNode(tracked);
        ASSERT_TRUE(tracked->AttachToTrack(&track, 0.0f, false, mask, 0));
        // Puts the track at the moment the probe was sampled, so that the sampled channels compare
        // exactly.
        track.time = 0.0f;
        scene->Update();
        const math3d::Transform& record = tracked->GetTrackRecord();
        Vector3 position;
        const bool sampled = tracked->GetTrackTransform(&position, nullptr, nullptr);
        EXPECT_EQ(sampled, mask <= 7) << "a mask above 7 attaches but never samples";
        const bool translation = mask <= 7 && (mask & 1) != 0;
        const bool rotation = mask <= 7 && (mask & 2) != 0;
        const bool scale = mask <= 7 && (mask & 4) != 0;
        EXPECT_EQ(record.translation, translation ? sample.translation : Vector3());
        // Expects inequality when the rotation is not sampled, which needs a kTrackRotation other
        // than the identity.
        EXPECT_EQ(record.rotation == sample.rotation, rotation);
        EXPECT_EQ(record.scale, scale ? sample.scale : Vector3(1, 1, 1));
        tracked->Release();
        EXPECT_EQ(track.refCount, 1) << "a released node lets its track go";
    }
}

TEST_F(SceneTrackTest, ARelativeTrackCarriesOnFromTheNodesPlacement) {
    node->SetPosition({5, 0, 0});
    scene->Update();
    LinearTrack track;
    ASSERT_TRUE(node->AttachToTrack(&track, 0.0f, true, 7, 0));
    // A copy, as the later call for the end overwrites the track's sample.
    const math3d::Transform start = track.GetCurrentTransform();
    ExpectNear(start.translation, {5, 0, 0}, 1e-4f, "the track starts where the node is");
    ExpectNear(start.scale, {1, 1, 1}, 1e-4f, "and at its scale");
    EXPECT_TRUE(start.rotation.IsIdentity() || (start.rotation.GetRow(0) - Vector3(1, 0, 0)).Length() < 1e-4f);
    // Later samples move by the track's own motion from there.
    track.time = kTrackLengthMs;
    const math3d::Transform end = track.GetCurrentTransform();
    // Builds the expected end by hand: the end sample relative to the start sample, then placed by
    // the node. No update has run since the attach, so the node's transform is still the one the
    // track was attached at.
    LinearTrack fresh;
    math3d::Transform startSample = fresh.GetCurrentTransform();
    fresh.time = kTrackLengthMs;
    math3d::Transform endSample = fresh.GetCurrentTransform();
    endSample.MakeRelative(startSample);
    endSample *= node->GetTransform();
    ExpectNear(end.translation, endSample.translation, 1e-3f, "the end");
    node->DetachFromTrack(0.0f);
}

TEST_F(SceneTrackTest, ATrackedNodeLeavesTheTrackedListsWithTheScene) {
    LinearTrack track;
    ASSERT_TRUE(node->AttachToTrack(&track, 0.0f, false, 7, 0));
    ASSERT_TRUE(node->RemoveFromParent());
    scene->Update();
    EXPECT_EQ(track.time, 0.0f) << "out of the scene it is not sampled";
    ASSERT_TRUE(scene->AddNode(node));
    scene->Update();
    // Exactly one frame: a node listed twice after coming back would have advanced the track by
    // two.
    EXPECT_EQ(track.time, kTrackFrameMs) << "back in, it is sampled once a frame again";
    node->RemoveFromParent();
    node->Release();
    node = nullptr;
    EXPECT_EQ(track.refCount, 1);
    SpaceNode* next = SpaceNode::Create("next");
    scene->AddNode(next);
    scene->Update();
    EXPECT_EQ(track.time, kTrackFrameMs) << "the released node's slot is nobody's track";
}

TEST_F(SceneTrackTest, TrackedNodesOfAnotherSceneAreIgnored) {
    Scene other(0, 0, 0);
    LinearTrack track;
    ASSERT_TRUE(node->AttachToTrack(&track, 0.0f, false, 7, 0));
    // Neither call may take effect for a node of a different scene: the first must not make other
    // sample it, the second must not end the sampling by its own scene, which the last update
    // checks.
    other.AddTrackedNode(node);
    other.RemoveTrackedNode(node);
    other.Update();
    EXPECT_EQ(track.time, 0.0f) << "only its own scene samples it";
    scene->Update();
    EXPECT_EQ(track.time, kTrackFrameMs);
    node->DetachFromTrack(0.0f);
}

}  // namespace
}  // namespace zubo::world
