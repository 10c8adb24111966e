#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/shared_object.h"
#include "engine/game/shared_object_mgr.h"

namespace zubo::game {
namespace {

// A resource that counts the live objects of its kind.
class CountedObject final : public SharedObject {
public:
    explicit CountedObject(uint32_t hash) : SharedObject(7) {
        SetName("counted", hash);
        ++live;
    }
    ~CountedObject() override { --live; }
    int32_t Load() override { return 0; }

    static inline std::atomic<int> live{0};
};

class SharedObjectMgrTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (SharedObject* object : manager.TakeAllShared()) {
            delete object;
        }
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    }

    SharedObjectMgr manager;
};

TEST_F(SharedObjectMgrTest, LastReleaseUnfilesAndDeletes) {
    auto* object = new CountedObject(11);
    manager.Register(object);
    EXPECT_EQ(object->GetReferenceCount(), 1);
    SharedObject* found = manager.FindShared(11);
    EXPECT_EQ(found, object);
    EXPECT_EQ(manager.FindShared(12), nullptr);
    found->Release();
    EXPECT_EQ(manager.GetSharedCount(), 1u);
    object->Release();
    EXPECT_EQ(manager.GetSharedCount(), 0u);
    EXPECT_EQ(manager.FindShared(11), nullptr);
    EXPECT_EQ(CountedObject::live, 0);
}

// A second object of a hash is dropped for the filed one while the loader reuses objects, and
// filed beside it while it does not; each then goes at its own last release.
TEST_F(SharedObjectMgrTest, FileNewFollowsTheReuseSwitch) {
    AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    for (bool reuse : {true, false}) {
        loader.SetResObjectCache(reuse);
        EXPECT_EQ(SharedObjectMgr::IsReuseEnabled(), reuse);
        auto* first = new CountedObject(5);
        EXPECT_EQ(manager.FileNew(first), first);
        SharedObject* second = manager.FileNew(new CountedObject(5));
        EXPECT_EQ(second == first, reuse);
        EXPECT_EQ(manager.GetSharedCount(), reuse ? 1u : 2u);
        EXPECT_EQ(CountedObject::live, reuse ? 1 : 2);
        // The map names the newer object; the older one still leaves the owner list cleanly.
        first->Release();
        second->Release();
        EXPECT_EQ(manager.GetSharedCount(), 0u);
        EXPECT_EQ(CountedObject::live, 0);
    }
}

TEST_F(SharedObjectMgrTest, UnfiledObjectsGoAtTheirLastRelease) {
    auto* object = new CountedObject(3);
    object->AddRef();
    object->AddRef();
    object->Release();
    EXPECT_EQ(CountedObject::live, 1);
    object->Release();
    EXPECT_EQ(CountedObject::live, 0);
    manager.Register(new CountedObject(4));
    std::vector<SharedObject*> taken = manager.TakeAllShared();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(manager.GetSharedCount(), 0u);
    // Taken objects are the caller's: their release no longer reaches the manager.
    taken[0]->Release();
    EXPECT_EQ(CountedObject::live, 0);
}

}  // namespace
}  // namespace zubo::game
