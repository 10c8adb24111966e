/*
 * Checks the life of a reference-counted object from its id through retain, release and
 * autorelease to its destructor, and what that destructor does for scripts: it tells the installed
 * script engine and detaches the wrapper. Probes write to a flag as they die, so a test can see
 * the moment of destruction without touching freed memory. Pools and the script engine sit behind
 * singletons, so what one step leaves there is seen by the next.
 */
#include "engine/mirel2d/mirel/base/ref.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "tests/support/mirel_recording/recording_script_engine.h"

namespace {

using zubo::testing::RecordedWrapper;
using zubo::testing::RecordingScriptEngine;
using zubo::testing::ScopedScriptEngine;

// Says when it goes.
class Probe : public mirel2d::Ref {
public:
    explicit Probe(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~Probe() override {
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }

private:
    bool* destroyed;
};

class Plain : public mirel2d::Ref {};

void ClearCurrentPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

// Each test runs in a process of its own (ctest), so this is the process's first object.
TEST(MirelRefTest, IdsStartAtOneAndAreNeverShared) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 5; ++i) {
        probes.push_back(new Probe());
    }
    EXPECT_EQ(probes[0]->getObjectId(), 1u);
    std::set<uint32_t> ids;
    for (size_t i = 0; i < probes.size(); ++i) {
        EXPECT_EQ(probes[i]->getObjectId(), i + 1);
        ids.insert(probes[i]->getObjectId());
        probes[i]->release();
    }
    EXPECT_EQ(ids.size(), probes.size());
    // All five are gone by now, so 6 shows that the ids of dead objects are not handed out again.
    Probe* later = new Probe();
    EXPECT_EQ(later->getObjectId(), 6u);
    later->release();
}

TEST(MirelRefTest, CountsRetainsAndReleases) {
    bool destroyed = false;
    Probe* probe = new Probe(&destroyed);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    probe->release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_TRUE(destroyed);
}

TEST(MirelRefTest, AutoreleasedObjectsGoAtTheNextClear) {
    // The count starts at 1, each retain adds one and each autorelease takes one off at the clear:
    // with one retain and two autoreleases, 1 + 1 - 2 = 0 and the object goes.
    struct Case {
        const char* name;
        int autoreleases;
        int retains;
        bool destroyedAtClear;
        uint32_t countAfter;
    };
    const Case cases[] = {
        {"autoreleased once", 1, 0, true, 0},
        {"autoreleased once, retained once", 1, 1, false, 1},
        {"autoreleased twice, retained once", 2, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        Probe* probe = new Probe(&destroyed);
        for (int i = 0; i < c.retains; ++i) {
            probe->retain();
        }
        for (int i = 0; i < c.autoreleases; ++i) {
            EXPECT_EQ(probe->autorelease(), probe);
        }
        EXPECT_FALSE(destroyed);
        ClearCurrentPool();
        EXPECT_EQ(destroyed, c.destroyedAtClear);
        // Only a surviving probe may be touched here; its last reference is given back so that it
        // does not leak.
        if (!destroyed) {
            EXPECT_EQ(probe->getReferenceCount(), c.countAfter);
            probe->release();
        }
    }
}

TEST(MirelRefTest, FirstPoolIsNamedAndNestedPoolsStack) {
    mirel2d::PoolManager* manager = mirel2d::PoolManager::getInstance();
    mirel2d::AutoreleasePool* first = manager->getCurrentPool();
    EXPECT_EQ(first->getName(), "mirel2d autorelease pool");
    bool destroyed = false;
    {
        mirel2d::AutoreleasePool inner("inner");
        EXPECT_EQ(manager->getCurrentPool(), &inner);
        (new Probe(&destroyed))->autorelease();
        // An empty first pool shows that the probe went to the inner one, which became current
        // just by being constructed.
        EXPECT_EQ(first->size(), 0u);
    }
    // The inner pool released what it held as it went.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(manager->getCurrentPool(), first);
}

// Autoreleases a fresh probe from its destructor, as a destructor running inside a clear may.
class AutoreleasingInDestructor : public mirel2d::Ref {
public:
    explicit AutoreleasingInDestructor(bool* lateDestroyed) : lateDestroyed(lateDestroyed) {}
    ~AutoreleasingInDestructor() override { (new Probe(lateDestroyed))->autorelease(); }

private:
    bool* lateDestroyed;
};

// The outer object dies inside the first clear and adds a probe to the pool being cleared. That
// clear must keep the new entry without releasing it, so the size is 1 afterwards, and the second
// clear empties the pool.
TEST(MirelRefTest, ObjectAutoreleasedDuringAClearWaitsForTheNext) {
    bool lateDestroyed = false;
    (new AutoreleasingInDestructor(&lateDestroyed))->autorelease();
    mirel2d::AutoreleasePool* pool = mirel2d::PoolManager::getInstance()->getCurrentPool();
    pool->clear();
    EXPECT_FALSE(lateDestroyed);
    EXPECT_EQ(pool->size(), 1u);
    pool->clear();
    EXPECT_TRUE(lateDestroyed);
    EXPECT_EQ(pool->size(), 0u);
}

// Kind 3 hears of a destroyed object once, and a second time when a script reference is set; kind
// 2 hears once either way; kind 1 only when a reference is set. So reference 5 under kind 3
// expects the same address twice.
TEST(MirelRefTest, DestructionTellsTheScriptEngineByKindAndReference) {
    struct Case {
        const char* name;
        std::optional<int32_t> kind;
        int32_t scriptReference;
        size_t drops;
    };
    const Case cases[] = {
        {"no engine", std::nullopt, 5, 0},
        {"python engine", 3, 0, 1},
        {"python engine, script reference set", 3, 5, 2},
        {"kind 2", 2, 0, 1},
        {"kind 2, script reference set", 2, 5, 1},
        {"kind 1", 1, 0, 0},
        {"kind 1, script reference set", 1, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ScopedScriptEngine> scoped;
        if (c.kind) {
            scoped.emplace(*c.kind);
        }
        Probe* probe = new Probe();
        probe->setScriptReference(c.scriptReference);
        // Kept for comparison only, as the probe is gone after the release.
        const void* address = probe;
        probe->release();
        if (scoped) {
            EXPECT_EQ(scoped->engine().droppedObjects, std::vector<const void*>(c.drops, address));
        } else {
            EXPECT_EQ(mirel2d::ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);
        }
    }
}

TEST(MirelRefTest, DestructionDetachesTheScriptWrapper) {
    ScopedScriptEngine scoped;
    Probe* probe = new Probe();
    // The wrapper starts out pointing at the probe; without the detaching it would keep the
    // address of a dead object.
    RecordedWrapper wrapper{probe};
    probe->setScriptWrapper(&wrapper);
    probe->release();
    EXPECT_EQ(wrapper.object, nullptr);
}

// Plain adds no field, so its size equals that of Ref. The two totals stay 0 although an object is
// alive.
TEST(MirelRefTest, MemorySizeIsTheOwnRecord) {
    Plain* plain = new Plain();
    EXPECT_EQ(plain->GetMemSize(), sizeof(mirel2d::Ref));
    EXPECT_EQ(mirel2d::Ref::GetAllMemSize(), 0u);
    EXPECT_EQ(mirel2d::Ref::getRefNum(), 0u);
    plain->release();
}

// Says when the holder deletes it.
class CountedEngine : public RecordingScriptEngine {
public:
    explicit CountedEngine(int* deleted) : deleted(deleted) {}
    ~CountedEngine() override { ++*deleted; }

private:
    int* deleted;
};

TEST(MirelRefTest, HolderOwnsItsOneEngine) {
    mirel2d::ScriptEngineManager* holder = mirel2d::ScriptEngineManager::getInstance();
    EXPECT_EQ(holder->getScriptEngine(), nullptr);
    int firstDeleted = 0;
    int secondDeleted = 0;
    auto* first = new CountedEngine(&firstDeleted);
    holder->setScriptEngine(first);
    // Setting the engine already held must not delete it, or the holder would be left with a dead
    // pointer.
    holder->setScriptEngine(first);
    EXPECT_EQ(firstDeleted, 0);
    holder->setScriptEngine(new CountedEngine(&secondDeleted));
    EXPECT_EQ(firstDeleted, 1);
    holder->removeScriptEngine();
    EXPECT_EQ(secondDeleted, 1);
    EXPECT_EQ(holder->getScriptEngine(), nullptr);
}

// Objects dropped on two threads at once, the holder not made yet: both find one holder.
TEST(MirelRefThreadsTest, TheHolderIsMadeOnceWhicheverThreadAsksFirst) {
    class Dropped final : public mirel2d::Ref {};
    for (int round = 0; round < 20; ++round) {
        // Each round starts with no holder, and the thread starts after this, so both threads may
        // race to make it.
        mirel2d::ScriptEngineManager::destroyInstance();
        // Each thread writes its own slot, and both are read after the join, so the array needs no
        // lock.
        mirel2d::ScriptEngineManager* seen[2] = {};
        std::thread other([&] {
            delete new Dropped();
            seen[1] = mirel2d::ScriptEngineManager::getInstance();
        });
        delete new Dropped();
        seen[0] = mirel2d::ScriptEngineManager::getInstance();
        other.join();
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_NE(seen[0], nullptr);
    }
}

}  // namespace
