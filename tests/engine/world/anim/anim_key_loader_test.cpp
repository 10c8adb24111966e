/*
 * Tests the loader that reads animation keys on a thread of its own and hands them over on the
 * caller's. A posted request waits in a queue, the thread turns it into a finished result, and
 * Deliver, or Step for the world's loader, asks the provider for the target data and gives it the
 * keys. The fixture's provider records the order of those calls and returns one lazily loaded
 * GisData. Tests wait on the loader's counters or on the log, since the thread's progress has no
 * fixed timing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/world/anim/anim_key_loader.h"
#include "engine/world/anim/anim_loading.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/skel_anims_data_mgr.h"
#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

using testing::AnimFixtureFiles;
using testing::LoadGis;

// Polls about once a millisecond, up to 10,000 times, and returns false when the condition still
// fails, so a stuck thread ends in a failed assertion and not in a hang. The condition is
// evaluated again for the result, so it must be repeatable.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// With a key folder, the extension gives way to "_gis" and the animation's own file; without one,
// the path is returned as it is. A path without an extension, a name that climbs out of the
// folder, and a result of 260 characters or more give an empty path.
TEST(AnimKeyLoader, KeyFilePathsFollowTheKeyFolderRule) {
    struct Case {
        std::string path;
        const char* name;
        bool keyFolder;
        std::string expected;
    };
    // 247 characters plus the 12 of "_gis\run.gis" make 259, the longest path accepted here;
    // "runs" adds the one that is too many.
    const std::string longFolder(247, 'd');
    const Case cases[] = {
        {"a\\b.anim", "run", true, "a\\b_gis\\run.gis"},
        {"a\\b.anim", "run", false, "a\\b.anim"},
        {"x.y\\b.gis", "run", true, "x.y\\b_gis\\run.gis"},
        {"a\\noext", "run", true, ""},
        {"a\\b.gis", "..\\up", true, ""},
        {longFolder + ".gis", "run", true, longFolder + "_gis\\run.gis"},  // 259 characters
        {longFolder + ".gis", "runs", true, ""},                           // 260
        {std::string(260, 'f'), "run", false, ""},
    };
    for (const Case& c : cases) {
        AnimKeyRequest request;
        request.fileName = c.path;
        request.animName = c.name;
        request.separateFiles = c.keyFolder;
        EXPECT_EQ(KeyFilePath(request), c.expected) << c.path.size() << " " << c.name;
    }
}

// sep61.gis: idle, walk, hi_attack, run, jump, each in its own file; bone 0 of walk, run and jump
// is at x = 2, 4 and 5 at key 1.
class KeyLoaderFiles : public ::testing::Test {
protected:
    // The test holds a reference of its own, so the loader's release never deletes the data.
    KeyLoaderFiles() { data->AddRef(); }

    // A given name replaces only the animation's name. RequestOf(3, "lost") still describes
    // animation 3 but leads to a key file that does not exist.
    AnimKeyRequest RequestOf(uint16_t anim, const char* name = nullptr) {
        AnimKeyRequest request;
        request.fileName = "sep61.gis";
        request.animName = name != nullptr ? name : data->GetAnim(anim)->name;
        request.animIndex = anim;
        request.boneCount = data->GetAnim(anim)->boneCount;
        request.version = GisVersion(6, 1);
        request.separateFiles = true;
        request.keyOffset = data->GetAnim(anim)->keyOffset;
        request.compression = data->GetAnim(anim)->compression;
        request.dataKey = data->GetDataKey();
        return request;
    }

    // Declared before the data because members are built in order: LoadGis reads through the file
    // system that this object publishes.
    AnimFixtureFiles files;
    // Loaded lazily: only idle and hi_attack have their keys.
    testing::GisPtr data = [] {
        // Has to follow the construction of files, which resets the loading state, and precede the
        // load, or the keys would not be left out.
        EnableAsyncAnimationLoading();
        return LoadGis("sep61.gis");
    }();
    std::vector<uint16_t> delivered;
    // Adds a reference on each call, which the loader gives back after the delivery. The loader is
    // declared last, so it is destroyed before the data and the list that this lambda uses.
    AnimKeyLoader loader{[this](const AnimKeyRequest& request) -> GisData* {
        delivered.push_back(request.animIndex);
        data->AddRef();
        return data.get();
    }};
};

TEST_F(KeyLoaderFiles, RequestsPostedBeforeTheThreadWakesLoadMostRecentFirst) {
    // The thread is not running yet, so all three are queued when it first looks.
    for (const uint16_t anim : {1, 3, 4}) {
        loader.Post(RequestOf(anim));
    }
    loader.Start();
    ASSERT_TRUE(WaitFor([&] { return loader.GetFinishedCount() == 3; }));
    loader.Stop();
    loader.Deliver();
    EXPECT_EQ(delivered, (std::vector<uint16_t>{4, 3, 1}));
    for (const uint16_t anim : {1, 3, 4}) {
        EXPECT_TRUE(data->AreKeysLoaded(anim)) << anim;
    }
    EXPECT_EQ(data->GetBoneKeys(3, 0)->GetPositionKey(1).x, 4.0f);
    EXPECT_EQ(data->GetBoneKeys(4, 0)->GetPositionKey(1).x, 5.0f);
    EXPECT_EQ(loader.GetFinishedCount(), 0u);
}

TEST_F(KeyLoaderFiles, AMissingFileIsLoggedAndNothingIsDelivered) {
    loader.Start();
    loader.Post(RequestOf(3, "lost"));
    // A failed request does not raise the finished count, so the log line is what shows that the
    // thread got to it.
    ASSERT_TRUE(WaitFor([&] { return files.log.Contains("load [sep61_gis\\lost.gis] failed"); }));
    loader.Stop();
    EXPECT_EQ(loader.GetPendingCount(), 0u);
    loader.Deliver();
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(data->AreKeysLoaded(3));
}

TEST_F(KeyLoaderFiles, StoppingLeavesTheRequestsNotTakenQueued) {
    loader.Start();
    loader.Stop();
    for (const uint16_t anim : {1, 3, 4}) {
        loader.Post(RequestOf(anim));
    }
    // Posting to a stopped loader queues the request and does not drop it.
    EXPECT_EQ(loader.GetPendingCount(), 3u);
    // Stopped while it drains: every request is either still queued or done, once.
    loader.Start();
    // Alternates between animations 1 and 3. Repeats are not merged, so with the three still
    // queued there are 63 requests to account for.
    for (int i = 0; i < 60; ++i) {
        loader.Post(RequestOf(static_cast<uint16_t>(1 + 2 * (i % 2))));
    }
    loader.Stop();
    EXPECT_EQ(loader.GetPendingCount() + loader.GetFinishedCount(), 63u);
    // Delivery moves the finished requests into the delivered list, so the sum stays 63 wherever
    // the stop fell.
    loader.Deliver();
    EXPECT_EQ(delivered.size() + loader.GetPendingCount(), 63u);
}

TEST_F(KeyLoaderFiles, KeysGoOnlyToTheDataOfTheRequestsKey) {
    AnimKeyRequest stale = RequestOf(3);
    stale.dataKey = data->GetDataKey() + 1;
    loader.Post(stale);
    loader.Start();
    ASSERT_TRUE(WaitFor([&] { return loader.GetFinishedCount() == 1; }));
    loader.Deliver();
    // The provider was asked and returned the data; the keys are turned away afterwards because
    // the request's key differs from the data's.
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(data->AreKeysLoaded(3));
    loader.Post(RequestOf(3));
    ASSERT_TRUE(WaitFor([&] { return loader.GetFinishedCount() == 1; }));
    loader.Stop();
    loader.Deliver();
    EXPECT_TRUE(data->AreKeysLoaded(3));
}

TEST_F(KeyLoaderFiles, StoredPosesFillTheConstantComponentsOfTheirBones) {
    AnimKeyRequest request = RequestOf(3);
    AnimKeys plain;
    // Runs the request on the test's own thread, without a loader, to get the keys as the file
    // alone gives them.
    ASSERT_TRUE(ExecuteAnimKeyRequest(request, plain));
    const TransformKeyBlock& before = plain.keyBlocks[0];
    request.applyPoses = true;
    request.boneHashes = {data->GetBoneHash(3, 0)};
    math3d::TransInfo pose;
    pose.position = {7, 8, 9};
    pose.scale = {2, 2, 2};
    // The hashes and the poses are parallel lists. Bone 0 matches the second hash, so it must get
    // the second pose and not the default one in front.
    request.poseHashes = {1, data->GetBoneHash(3, 0)};
    request.storedPoses = {math3d::TransInfo{}, pose};
    AnimKeys posed;
    ASSERT_TRUE(ExecuteAnimKeyRequest(request, posed));
    const TransformKeyBlock& after = posed.keyBlocks[0];
    // Keyed components keep their keys.
    EXPECT_EQ(after.GetPositionKey(1).x, before.GetPositionKey(1).x);
    // Holds for either kind of track: an unanimated scale must read 2 from the pose, and an
    // animated one must not.
    EXPECT_EQ(before.scaleAnimated == 0, after.GetScaleKey(0).x == 2.0f);
}

// The world's loader over the manager: the animation data post through it and take their keys in
// the world's update.
TEST(AnimKeyLoaderWorld, DataOfTheManagerPostAndTakeTheirKeys) {
    AnimFixtureFiles files;
    EnableAsyncAnimationLoading();
    RegisterSkelAnimsData();
    auto* data = static_cast<GisData*>(SkelAnimsDataMgr::Instance().CreateRes("sep61.gis", true));
    ASSERT_NE(data, nullptr);
    AnimKeyLoader& loader = AnimKeyLoader::Instance();
    loader.Start();
    data->EnsureAnimKeys(3, true);
    ASSERT_TRUE(WaitFor([&] { return loader.GetFinishedCount() == 1; }));
    // A finished request alone changes nothing in the data; the keys arrive in Step, on the thread
    // that calls it.
    EXPECT_FALSE(data->AreKeysLoaded(3));
    loader.Step();
    EXPECT_TRUE(data->AreKeysLoaded(3));
    EXPECT_EQ(data->GetBoneKeys(3, 0)->GetPositionKey(1).x, 4.0f);
    loader.Shutdown();
    // Without the loader's thread requests are not taken.
    data->EnsureAnimKeys(4, true);
    EXPECT_EQ(loader.GetPendingCount(), 0u);
    EXPECT_EQ(data->GetAnim(4)->requested, 0);
    data->Release();
}

}  // namespace
}  // namespace zubo::world
