/*
 * Follows animation keys that live in files of their own through loading, sharing and release.
 * Keys arrive either within an EnsureAnimKeys call or through a posted AnimKeyRequest, which
 * ExecuteAnimKeyRequest turns into AnimKeys for InstallAnimKeys; ReleaseIdleKeys drops them again
 * by the test's clock. Lazy loading is switched on through a free function and has to be on before
 * LoadGis, since the load itself decides which keys come along. The poster and clock lambdas refer
 * to locals of the test, which lets it hold back requests and move time by hand.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/world/anim/anim_key_request.h"
#include "engine/world/anim/anim_loading.h"
#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

using testing::AnimFixtureFiles;
using testing::LoadGis;

// sep61.gis: idle, walk, hi_attack, run, jump, each in its own file under "sep61_gis".
TEST(LazyKeys, OnlyTheFirstAndHighPriorityAnimationsLoadWithTheFile) {
    struct Case {
        bool lazy;
        std::vector<bool> loaded;
    };
    // In the lazy row idle is loaded because it is first and hi_attack because it matches "hi_";
    // walk, run and jump wait. Without lazy loading all five are there at once.
    for (const Case& c : {Case{false, {true, true, true, true, true}}, Case{true, {true, false, true, false, false}}}) {
        AnimFixtureFiles files;
        if (c.lazy) {
            EnableAsyncAnimationLoading();
            SetHighPriorityAnimNames({"hi_"});
        }
        auto data = LoadGis("sep61.gis");
        ASSERT_EQ(data->GetAnimCount(), 5u);
        for (uint16_t anim = 0; anim < 5; ++anim) {
            EXPECT_EQ(data->AreKeysLoaded(anim), c.loaded[anim]) << anim;
        }
        // The length of run is known in both rows, so it can be asked for without loading the
        // keys.
        EXPECT_EQ(data->GetAnimLength(3), 400.0f);
    }
}

TEST(LazyKeys, SyncLoadsInstallAndASecondInstallIsRefused) {
    AnimFixtureFiles files;
    EnableAsyncAnimationLoading();
    auto data = LoadGis("sep61.gis");
    // With false the keys are loaded within the call and can be used as soon as it returns.
    data->EnsureAnimKeys(1, false);
    ASSERT_TRUE(data->AreKeysLoaded(1));
    EXPECT_EQ(data->GetBoneKeys(1, 0)->GetPositionKey(1).x, 2.0f);
    AnimKeys again;
    AnimKeyRequest request;
    request.fileName = "sep61.gis";
    request.animName = "walk";
    request.boneCount = 1;
    request.version = GisVersion(6, 1);
    request.separateFiles = true;
    // Offset and compression come from the loaded record, so the request describes the same keys
    // that are already installed.
    request.keyOffset = data->GetAnim(1)->keyOffset;
    request.compression = data->GetAnim(1)->compression;
    ASSERT_TRUE(ExecuteAnimKeyRequest(request, again));
    // Marks the second set with 99, so that the check for 2 below would notice if it replaced the
    // first. Installed keys stay as they are, and the late arrival is only logged.
    again.keyBlocks[0].SetPositionKey(1, {99, 0, 0});
    data->InstallAnimKeys(1, std::move(again));
    EXPECT_TRUE(files.log.Contains("duiplicated animation loaded! walk"));
    EXPECT_EQ(data->GetBoneKeys(1, 0)->GetPositionKey(1).x, 2.0f);
    request.animName = "lost";
    AnimKeys none;
    EXPECT_FALSE(ExecuteAnimKeyRequest(request, none));
    EXPECT_TRUE(files.log.Contains("load [sep61_gis\\lost.gis] failed"));
}

// Until the background loader lands, the test thread plays it: it takes the posted request,
// runs it and installs the keys.
TEST(LazyKeys, AsyncRequestsArePostedOnceAndInstalledLater) {
    AnimFixtureFiles files;
    EnableAsyncAnimationLoading();
    std::vector<AnimKeyRequest> posted;
    SetAnimKeyPoster([&](AnimKeyRequest&& request) { posted.push_back(std::move(request)); });
    auto data = LoadGis("sep61.gis");
    data->EnsureAnimKeys(3, true);
    // The first request is still waiting, so asking again must not post another.
    data->EnsureAnimKeys(3, true);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].animName, "run");
    EXPECT_TRUE(posted[0].separateFiles);
    EXPECT_FALSE(data->AreKeysLoaded(3));
    AnimKeys keys;
    ASSERT_TRUE(ExecuteAnimKeyRequest(posted[0], keys));
    // The request carries the animation index, which tells the installer where the keys belong.
    data->InstallAnimKeys(posted[0].animIndex, std::move(keys));
    EXPECT_TRUE(data->AreKeysLoaded(3));
    EXPECT_EQ(data->GetBoneKeys(3, 0)->GetPositionKey(1).x, 4.0f);
    EXPECT_EQ(data->GetAnim(3)->requested, 0);
}

// A merged data set's animations load their keys through the files they come from, into the records
// both share; the merged set counts only what it holds of its own.
TEST(LazyKeys, MergedAnimationsLoadThroughTheirFiles) {
    AnimFixtureFiles files;
    EnableAsyncAnimationLoading();
    std::vector<AnimKeyRequest> posted;
    SetAnimKeyPoster([&](AnimKeyRequest&& request) { posted.push_back(std::move(request)); });
    auto main = LoadGis("sep60.gis");
    auto action = LoadGis("sep61.gis");
    // Both counts are raised before the merge. After the merged set is released action must still
    // stand at 1, so the release does not take the file's last reference.
    main->AddRef();
    action->AddRef();
    GisData* merged = GisData::MakeMerged(*main, *action);
    // sep61.gis alone has five animations, so names found in both files, such as walk, are counted
    // once.
    ASSERT_EQ(merged->GetAnimCount(), 5u);
    EXPECT_EQ(merged->GetAnimIndex("walk"), 1);
    EXPECT_EQ(merged->GetAnimIndex("run"), 3);
    EXPECT_TRUE(merged->HasMerged("sep61.gis"));
    merged->EnsureAnimKeys(3, true);
    ASSERT_EQ(posted.size(), 1u);
    // The request names the source file, its index there and its data key, not the merged set. The
    // keys are therefore installed into action, and merged sees them through the shared record.
    EXPECT_EQ(posted[0].fileName, "sep61.gis");
    EXPECT_EQ(posted[0].animIndex, 3);
    EXPECT_EQ(posted[0].dataKey, action->GetDataKey());
    AnimKeys keys;
    ASSERT_TRUE(ExecuteAnimKeyRequest(posted[0], keys));
    action->InstallAnimKeys(posted[0].animIndex, std::move(keys));
    EXPECT_TRUE(merged->AreKeysLoaded(3));
    // Both files have a walk; the merged set uses the one from main, the first argument of the
    // merge.
    merged->EnsureAnimKeys(1, false);
    EXPECT_TRUE(main->AreKeysLoaded(1)) << "sep60's walk, loaded by sep60";
    EXPECT_LT(merged->GetMemorySize(), action->GetMemorySize());
    merged->Release();
    EXPECT_EQ(action->GetReferenceCount(), 1) << "the merged set let its files go";
}

TEST(LazyKeys, IdleKeysGoOnlyPastThePeriodAndBeyondThreeAnimations) {
    AnimFixtureFiles files;
    EnableAsyncAnimationLoading();
    double now = 0.0;
    SetAnimClock([&] { return now; });
    auto many = LoadGis("sep61.gis");
    auto few = LoadGis("sep60.gis");
    many->EnsureAnimKeys(1, false);
    few->EnsureAnimKeys(1, false);
    ASSERT_TRUE(many->AreKeysLoaded(1) && few->AreKeysLoaded(1));
    struct Step {
        double time;
        bool manyKept;
    };
    // The keys were loaded at 0 and the period is 10000: at 9999 they stay, at exactly 10000 they
    // go. sep60.gis has too few animations for release, and animation 0, which came with the file,
    // is kept as well.
    for (const Step& step : {Step{0.0, true}, Step{9999.0, true}, Step{10000.0, false}}) {
        now = step.time;
        many->ReleaseIdleKeys();
        few->ReleaseIdleKeys();
        EXPECT_EQ(many->AreKeysLoaded(1), step.manyKept) << step.time;
        EXPECT_TRUE(few->AreKeysLoaded(1)) << step.time;
        EXPECT_TRUE(many->AreKeysLoaded(0));
    }
    // Kept until next started, then released like any other.
    many->EnsureAnimKeys(1, false);
    // The reload happened at 10000, so by 30000 twice the period has passed and the cache mode is
    // what holds the keys.
    many->SetCacheMode(1, CACHE_ANIM_UNTIL_USED);
    now = 30000.0;
    many->ReleaseIdleKeys();
    EXPECT_TRUE(many->AreKeysLoaded(1));
    many->ResetUntilUsed(1);
    now = 45000.0;
    many->ReleaseIdleKeys();
    EXPECT_FALSE(many->AreKeysLoaded(1));
}

// Keys a worker may be sampling are never freed from its thread.
TEST(LazyKeys, OtherThreadsNeverFreeIdleKeys) {
    AnimFixtureFiles files;
    EnableAsyncAnimationLoading();
    double now = 0.0;
    SetAnimClock([&] { return now; });
    auto data = LoadGis("sep61.gis");
    data->EnsureAnimKeys(1, false);
    data->ReleaseIdleKeys();
    now = 50000.0;
    // At 50000 the keys are far past the period, so the calling thread is what separates this call
    // from the one after the join, which does free them. Joining first also keeps the check from
    // racing with the worker.
    std::thread worker([&] { data->ReleaseIdleKeys(); });
    worker.join();
    EXPECT_TRUE(data->AreKeysLoaded(1));
    data->ReleaseIdleKeys();
    EXPECT_FALSE(data->AreKeysLoaded(1));
}

}  // namespace
}  // namespace zubo::world
