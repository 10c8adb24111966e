/*
 * Plays sampled tracks from files, descriptions and baked keys and compares them with positions
 * and matrices worked out elsewhere. The fixture writes its files into a folder of its own, and
 * Loaded makes a track from one of them by way of the factory. A file with several nodes becomes a
 * chain of one track per node, with the loaded track as its head. The fixture's destructor checks
 * that the chains are gone too, since the TrackPtrs in a test body end before the fixture does.
 */
#include "engine/world/sfx/track_sampled.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/world/sfx/sfx_track_data.h"
#include "engine/world/sfx/track_baked_keys.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_data_mgr.h"
#include "engine/world/sfx/track_factory.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/engine/world/sfx/track_test_support.h"

namespace zubo::world {
namespace {

using testing::ExpectVector;
using testing::TrackPtr;

// struct writes the files, numpy's interp and scipy's Slerp and Rotation give what they play
// (tests/fixtures/sfx/make_sampled_track_expectations.py).
#include "sampled_track_expectations.inc"

class TrackSampledTest : public ::testing::Test {
protected:
    TrackSampledTest() {
        for (const auto& [name, bytes] :
             {std::pair{"chain.ztrk", &kChainFile}, std::pair{"walk.ztrk", &kWalkFile},
              std::pair{"walk_back.ztrk", &kWalkBackFile}, std::pair{"stand.ztrk", &kStandFile}}) {
            // The contents are binary, so the string is built from both ends of the array; a zero
            // byte would end one made from a plain character pointer.
            folder.Write(name, std::string(bytes->begin(), bytes->end()));
        }
    }
    ~TrackSampledTest() override { EXPECT_EQ(TrackFactory::Instance().GetTrackCount(), baseline); }

    TrackPtr Loaded(const char* name) {
        TrackPtr track(TrackFactory::Instance().CreateSampled());
        // An EXPECT and not an ASSERT, as the latter can only be used in a function that returns
        // nothing.
        EXPECT_TRUE(track->Load(name)) << name;
        return track;
    }

    testing::SfxFilesFolder folder;
    // Initialized before the constructor's body and before the test makes a track, so it counts
    // none of the test's own.
    size_t baseline = TrackFactory::Instance().GetTrackCount();
};

void ExpectMatrix(const Matrix& m, const float* expected, float tolerance, const std::string& what) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.Data()[i], expected[i], tolerance) << what << " element " << i;
}

// Three nodes play as a chain of three sampled tracks; the head's output puts the deepest first.
TEST_F(TrackSampledTest, AFileOfThreeNodesPlaysAsAChain) {
    TrackPtr head = Loaded("chain.ztrk");
    // The chain is followed through its pointers below, so a missing link has to end the test
    // here.
    ASSERT_NE(head->GetSubTrack(), nullptr);
    ASSERT_TRUE(head->IsChained());
    const TrackBase* second = head->GetSubTrack();
    ASSERT_TRUE(second->IsChained());
    EXPECT_EQ(second->GetSubTrack()->GetSubTrack(), nullptr);
    EXPECT_EQ(TrackFactory::Instance().GetTrackCount(), baseline + 3);
    EXPECT_EQ(head->GetKeyCount(), 4);
    EXPECT_EQ(head->GetKeyTime(2), 500.0f);
    // Key 9 does not exist among the four, and its time is given as 0.
    EXPECT_EQ(head->GetKeyTime(9), 0.0f);
    // Key 2 stands at 500, so at 300 the answer is the key before it.
    EXPECT_EQ(head->GetKeyIndex(300.0f), 1);
    EXPECT_EQ(std::string(head->GetFileName()), "chain.ztrk");
    for (const ChainCase& c : kChainCases) {
        head->Update(c.time);
        ExpectMatrix(head->GetCurrentTransform().ToMatrix(), c.matrix, 2e-4f, "at " + std::to_string(c.time));
    }
    for (uint16_t key = 0; key < head->GetKeyCount(); ++key) {
        Matrix m;
        // Asks for the transform at a key directly, without moving the clock there first.
        head->GetKeyTransform(m, key);
        ExpectMatrix(m, kChainKeyMatrices[key], 2e-4f, "key " + std::to_string(key));
    }
}

TEST_F(TrackSampledTest, ThereAndBackAndStretchedDescriptionsMapTheClockOntoTheKeys) {
    TrackPtr back = Loaded("walk_back.ztrk");
    EXPECT_EQ(back->GetDuration(), 2000.0f);
    SfxTrackSampleData described;
    std::strcpy(described.trackSampledName, "walk.ztrk");
    // The description counts in seconds and the track in milliseconds: 2.0 becomes a duration of
    // 2000.
    described.timeLen = 2.0f;
    TrackPtr stretched(TrackFactory::Instance().CreateSampled());
    ASSERT_TRUE(stretched->InitFromSfxData(described, 1));
    EXPECT_EQ(stretched->GetDuration(), 2000.0f);
    for (const PlayCase& c : kPlayCases) {
        // Both tracks last 2000, one by running its keys there and back and the other by
        // stretching them, so the same clock time can call for different positions.
        TrackBase& track = std::string(c.what) == "back" ? *back : *stretched;
        track.Update(c.time);
        ExpectVector(track.GetCurrentTransform().translation, {c.position[0], c.position[1], c.position[2]}, 1e-4f,
                     std::string(c.what) + " at " + std::to_string(c.time));
    }
    // A description's track never scales its object.
    EXPECT_EQ(stretched->GetCurrentTransform().scale, Vector3(1, 1, 1));
    EXPECT_NE(back->GetCurrentTransform().scale, Vector3(1, 1, 1));
}

TEST_F(TrackSampledTest, DescriptionsLoopByTheirCycleAndTakeTheirOffsets) {
    struct Case {
        uint32_t cycle;
        bool loops;
        float duration;
    };
    // Cycle 0 loops over the 1000 of the keys, cycle 1 also comes back and so takes 2000, and
    // cycle 2 plays the 1000 once without a loop.
    for (const Case& c : {Case{0, true, 1000}, Case{1, true, 2000}, Case{2, false, 1000}}) {
        SfxTrackSampleData described;
        std::strcpy(described.trackSampledName, "walk.ztrk");
        described.cycleType = c.cycle;
        described.translation = {0, 0, 7};
        TrackPtr track(TrackFactory::Instance().CreateSampled());
        ASSERT_TRUE(track->InitFromSfxData(described, 1));
        EXPECT_EQ(track->IsLoop(), c.loops) << c.cycle;
        EXPECT_EQ(track->GetDuration(), c.duration) << c.cycle;
        track->Update(0.0f);
        // The walk begins at the origin, so at time 0 the description's offset is all there is to
        // see.
        ExpectVector(track->GetCurrentTransform().translation, {0, 0, 7}, 1e-5f, "offset");
        EXPECT_EQ(track->GetSubTrack(), nullptr) << "one node, no chain";
    }
    // No name, or a file that does not load, makes no track.
    zubo::testing::EngineWideLog log;
    SfxTrackSampleData unnamed;
    TrackPtr none(TrackFactory::Instance().CreateSampled());
    EXPECT_FALSE(none->InitFromSfxData(unnamed, 1));
    EXPECT_TRUE(
        log.Contains("TrackSampled created failed, TrackSampledName, key element created from xmlDoc, is empty"));
    // The same track is tried again with a name that has no file; the failure before must not make
    // this one succeed.
    std::strcpy(unnamed.trackSampledName, "missing.ztrk");
    EXPECT_FALSE(none->InitFromSfxData(unnamed, 1));
    // A description's length of 0 stands at the first key.
    SfxTrackSampleData still;
    std::strcpy(still.trackSampledName, "walk.ztrk");
    still.timeLen = 0.0f;
    TrackPtr standing(TrackFactory::Instance().CreateSampled());
    ASSERT_TRUE(standing->InitFromSfxData(still, 1));
    standing->Update(300.0f);
    // The tolerance is 0 because the first key itself is expected, with nothing blended in from
    // the next.
    ExpectVector(standing->GetCurrentTransform().translation, {0, 0, 0}, 0.0f, "key time 0");
}

TEST_F(TrackSampledTest, BakedKeysPlayWithTheIdentityForWhatTheyLack) {
    TrackBakedKeys baked;
    baked.times = {0.0f, 100.0f, 200.0f};
    // Three numbers for each key, in the order of the times: x is 0, 1 and then 4.
    baked.positions = {0, 0, 0, 1, 0, 0, 4, 0, 0};
    baked.positionsKeyed = 1;
    baked.loop = 0;
    TrackPtr track(TrackFactory::Instance().CreateSampled());
    track->InitFromBakedData(baked);
    EXPECT_EQ(track->GetKeyCount(), 3);
    // The last key's time sets the duration.
    EXPECT_EQ(track->GetDuration(), 200.0f);
    EXPECT_FALSE(track->IsLoop());
    track->Update(150.0f);
    // 150 is halfway between the keys at 100 and 200, so x is halfway between 1 and 4.
    ExpectVector(track->GetCurrentTransform().translation, {2.5f, 0, 0}, 1e-5f, "between keys");
    EXPECT_TRUE(track->GetCurrentTransform().rotation.IsIdentity());
    EXPECT_EQ(track->GetCurrentTransform().scale, Vector3(1, 1, 1));
    // No times, nothing baked.
    TrackPtr empty(TrackFactory::Instance().CreateSampled());
    empty->InitFromBakedData(TrackBakedKeys{});
    EXPECT_EQ(empty->GetKeyCount(), 0);
    EXPECT_EQ(empty->GetKeyIndex(0.0f), -1);
}

// Standing still, a track that turns along its motion keeps the last direction it moved in.
TEST_F(TrackSampledTest, TurningByTangentKeepsTheLastDirectionWhenStanding) {
    TrackPtr track = Loaded("stand.ztrk");
    track->Play();
    for (int frame = 0; frame < 2; ++frame) {
        track->Advance(100.0f);
    }
    ExpectVector(track->GetDirection(), {0, 0, 1}, 1e-5f, "moving along z");
    // A copy to compare with after the next step. Without motion there is no tangent to take a
    // direction from, so the old one has to be kept.
    const math3d::Matrix3 facing = track->GetCurrentTransform().rotation;
    track->Advance(100.0f);
    ExpectVector(track->GetDirection(), {0, 0, 1}, 1e-5f, "standing");
    EXPECT_TRUE(track->GetCurrentTransform().rotation == facing);
    track->Advance(50.0f);
    ExpectVector(track->GetDirection(), {1, 0, 0}, 1e-5f, "moving along x");
    // The third row of the rotation is the direction the track faces, and it must turn as soon as
    // there is motion again.
    ExpectVector(track->GetCurrentTransform().rotation.GetRow(2), {1, 0, 0}, 1e-5f, "facing it");
}

// A file of 65535 nodes builds, plays and goes with loops, not one call a node.
TEST_F(TrackSampledTest, TheLongestChainNeedsNoRecursion) {
    std::vector<uint8_t> file = {'Z', 'T', 'R', 'K', 0x01, 0x00, 0x01, 0x00, 0x00, 0x01};
    file.resize(file.size() + 32, 0);
    const uint8_t flags[] = {1, 0, 0, 1, 0x00, 0x10, 2, 0};
    file.insert(file.end(), std::begin(flags), std::end(flags));
    const float times[] = {0.0f, 100.0f};
    const auto* timeBytes = reinterpret_cast<const uint8_t*>(times);
    file.insert(file.end(), timeBytes, timeBytes + sizeof times);
    // The number of nodes, 0xFFFF in two bytes, which is as high as that field goes.
    file.push_back(0xFF);
    file.push_back(0xFF);
    // The 0.001 along x is what moves the track. A node holds a single set of values for the two
    // key times, so it adds the same step whatever the clock says.
    const float node[] = {0.001f, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<uint8_t> record = {0, 0, 0, 0};
    const auto* nodeBytes = reinterpret_cast<const uint8_t*>(node);
    record.insert(record.end(), nodeBytes, nodeBytes + sizeof node);
    // Each of the 65535 nodes is the same record, built once above and appended here.
    for (int i = 0; i < 0xFFFF; ++i) {
        file.insert(file.end(), record.begin(), record.end());
    }
    folder.Write("long.ztrk", std::string(file.begin(), file.end()));
    TrackPtr head = Loaded("long.ztrk");
    // One track was made per node. When head goes at the end of the test, the fixture's count
    // shows whether the whole chain went with it.
    EXPECT_EQ(TrackFactory::Instance().GetTrackCount(), baseline + 0xFFFF);
    head->Play();
    head->Advance(50.0f);
    head->Update(20.0f);
    // A float sum of 65535 steps drifts by a few hundredths.
    ExpectVector(head->GetCurrentTransform().translation, {0xFFFF * 0.001f, 0, 0}, 0.05f, "every node");
    // The setters and the query run on the full length as well, since a walk that nested one call
    // per node would go 65535 deep and could use up the stack.
    head->SetLoop(false);
    head->SetSpeed(0.5f);
    EXPECT_FALSE(head->IsChainStatic());
}

}  // namespace
}  // namespace zubo::world
