/*
 * Drives the process-wide effect cache with real effects built from files and with preloads that a
 * test completes by hand. The fixture replaces the cache's preload maker with one that records
 * each task it makes, so a test can count the tasks, set their state and call Update to see what
 * the cache keeps. An effect put into the cache belongs to it until Take hands it back, and the
 * test then releases it through its space node. Cache, factory and data manager are singletons, so
 * the fixture empties them after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"

namespace zubo::world {
namespace {

// A preload the test finishes or fails by hand; a finished one hands over an effect of its file.
class ManualPreload final : public ISfxPreloadTask {
public:
    // The list gets a plain pointer and owns nothing. Release deletes the task but leaves its
    // entry in the list, so an entry may be read only while the cache still holds that task.
    ManualPreload(std::string name, std::vector<ManualPreload*>& made) : name(std::move(name)) { made.push_back(this); }
    void Start() override { started = true; }
    int32_t GetState() override { return state; }
    // Leaves null behind, so that a later Release does not also release the effect the caller now
    // owns.
    SfxBase* TakeResult() override { return std::exchange(result, nullptr); }
    // Lets go of a result nobody took, then deletes the task itself; no member may be touched
    // afterwards.
    void Release() override {
        if (result != nullptr)
            result->GetSpaceNode()->Release();
        delete this;
    }
    void Finish() {
        result = SfxFactory::Instance().CreateSfx(name.c_str(), false, 0);
        state = 0;
    }

    std::string name;
    bool started = false;
    // The tests use 1 for running, 0 for finished with a result and -1 for failed.
    int32_t state = 1;
    SfxBase* result = nullptr;
};

class SfxCacheTest : public ::testing::Test {
protected:
    SfxCacheTest() {
        cache.SetPreloadMaker([this](const char* name) { return new ManualPreload(name, preloads); });
        // Ten is the smallest capacity the cache accepts, which keeps the eviction and preload
        // limits within reach of short loops.
        cache.SetCapacity(10);
    }
    // The cache goes first, since its effects are the factory's and its tasks were made by this
    // fixture. The maker captures this fixture and must be replaced before the fixture is gone.
    // Descriptions go last because live groups still refer to them.
    ~SfxCacheTest() override {
        cache.Clear();
        cache.SetCapacity(SfxCache::kDefaultCapacity);
        cache.SetPreloadMaker(nullptr);
        SfxFactory::Instance().DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
    }

    SfxBase* Make(const char* name) { return SfxFactory::Instance().CreateSfx(name, false, 0); }
    // Records are looked up by the normalised path, the spelling an effect reports as its own file
    // name.
    std::string Path(const char* name) { return folder.Normalised(name); }

    testing::SfxFilesFolder folder;
    testing::RecordingSfxSettings settings;
    SfxCache& cache = SfxCache::Instance();
    std::vector<ManualPreload*> preloads;
};

TEST_F(SfxCacheTest, TheCapacityIsNeverBelowTen) {
    const std::pair<uint32_t, uint32_t> cases[] = {{3, 10}, {0, 10}, {10, 10}, {11, 11}, {200, 200}};
    for (const auto& [asked, kept] : cases) {
        cache.SetCapacity(asked);
        EXPECT_EQ(cache.GetCapacity(), kept) << asked;
    }
}

TEST_F(SfxCacheTest, AnInsertionBeyondTheCapacityFirstDestroysTheOldest) {
    SfxBase* oldest = Make("fx/plain.sfx");
    cache.Put(oldest);
    SfxBase* sameName = Make("fx/plain.sfx");
    cache.Put(sameName);
    // Two records and nine more make eleven. The last of them finds ten records, which is not yet
    // beyond the capacity of 10; the next Put finds eleven, drops one and adds one, so the count
    // stays at eleven.
    for (int i = 0; i < 9; ++i)
        cache.Put(Make("fx/fallback.sfx"));
    EXPECT_EQ(cache.GetCount(), 11u) << "the eleventh goes in without an eviction";
    EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 11u);
    cache.Put(Make("fx/fallback.sfx"));
    EXPECT_EQ(cache.GetCount(), 11u);
    // The pointer dangles by now and serves only as a key for the lookup.
    EXPECT_FALSE(SfxFactory::Instance().IsLive(oldest)) << "the oldest record's effect was released";
    EXPECT_EQ(cache.Take(Path("fx/plain.sfx").c_str()), sameName) << "the other record of its name stays";
    sameName->GetSpaceNode()->Release();
}

TEST_F(SfxCacheTest, TakingANameCachedTwiceLeavesTheOther) {
    SfxBase* first = Make("fx/plain.sfx");
    SfxBase* second = Make("fx/plain.sfx");
    SpaceNode* parent = SpaceNode::Create("owner");
    // A parent and a position away from the origin are two things an effect must not bring back
    // from the cache.
    ASSERT_TRUE(parent->AddChild(first->GetSpaceNode(), false));
    first->GetSpaceNode()->SetWorldPosition({1, 2, 3});
    cache.Put(first);
    EXPECT_EQ(first->GetSpaceNode()->GetParent(), nullptr) << "a kept effect leaves its parent";
    cache.Put(second);
    SfxBase* taken = cache.Take(Path("fx/plain.sfx").c_str());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetSpaceNode()->GetTransform().translation, (Vector3{0, 0, 0})) << "placed at the identity again";
    EXPECT_EQ(cache.GetCount(), 1u);
    SfxBase* other = cache.Take(Path("fx/plain.sfx").c_str());
    EXPECT_NE(other, taken);
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(cache.GetCount(), 0u);
    // Both takes were served from kept effects, so neither asked for a preload.
    EXPECT_TRUE(preloads.empty());
    for (SfxBase* effect : {taken, other})
        effect->GetSpaceNode()->Release();
    parent->Release();
}

TEST_F(SfxCacheTest, AMissingNameIsPreloadedOnceAndArrivesAtTheNextUpdate) {
    const std::string name = Path("fx/plain.sfx");
    // A miss returns null and starts a preload; the second miss and the explicit request find that
    // one pending and add none.
    EXPECT_EQ(cache.Take(name.c_str()), nullptr);
    EXPECT_EQ(cache.Take(name.c_str()), nullptr);
    cache.Request(name.c_str());
    ASSERT_EQ(preloads.size(), 1u) << "one preload per name";
    EXPECT_TRUE(preloads[0]->started);
    cache.Update();
    EXPECT_EQ(cache.GetPendingCount(), 1u) << "a running preload stays";
    preloads[0]->Finish();
    // State 0 makes Update take the result and keep it under its name, which moves one from the
    // pending count to the kept count.
    cache.Update();
    EXPECT_EQ(cache.GetPendingCount(), 0u);
    EXPECT_EQ(cache.GetCount(), 1u);
    SfxBase* taken = cache.Take(name.c_str());
    ASSERT_NE(taken, nullptr);
    taken->GetSpaceNode()->Release();
    // A failed preload is dropped with nothing kept.
    cache.Request("fx/missing.sfx");
    preloads.back()->state = -1;
    cache.Update();
    EXPECT_EQ(cache.GetPendingCount(), 0u);
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.Take(nullptr), nullptr);
    EXPECT_EQ(cache.Take(""), nullptr);
}

TEST_F(SfxCacheTest, PreloadsAreCappedAtHalfTheCapacity) {
    // The names differ, so only the cap limits them: half of 10 is 5, and the last three of the
    // eight requests are dropped.
    for (int i = 0; i < 8; ++i)
        cache.Request(("fx/many_" + std::to_string(i) + ".sfx").c_str());
    EXPECT_EQ(cache.GetPendingCount(), 5u);
    cache.Clear();
    EXPECT_EQ(cache.GetPendingCount(), 0u) << "the shut-down drops what still runs";
}

TEST_F(SfxCacheTest, ClearReleasesEveryKeptEffect) {
    for (int i = 0; i < 3; ++i)
        cache.Put(Make("fx/plain.sfx"));
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
    // An empty cache alone would not show that the effects are gone. The live count does, and the
    // shared count shows that the description all three used went with them.
    EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 0u);
    EXPECT_EQ(SfxDataMgr::Instance().GetSharedCount(), 0u);
}

}  // namespace
}  // namespace zubo::world
