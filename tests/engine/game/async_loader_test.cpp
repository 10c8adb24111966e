/*
 * Exercises the loader's priority queue, its worker thread, cancelling, waiting and the one-time
 * loading of resources. Tasks are made by the fixture's Task helper, queued with PostTask and run
 * once Start has been called, so tests that inspect the queue do so before starting or never start
 * at all. Test resources can block inside Load until a flag or condition lets them go, which holds
 * the worker at a known point. Results are read from the load order, the load counters and the
 * captured log.
 */
#include "engine/game/async_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/recording_log.h"
#include "tests/support/within_seconds.h"
#include "engine/game/async_data.h"
#include "engine/game/i_res_loader.h"
#include "engine/game/res_task.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/shared_string.h"

namespace zubo::game {
namespace {

using LevelledText = zubo::testing::RecordingLog::LevelledText;
using zubo::testing::EngineWideLog;

// Notes the order in which resources load; shared with the worker.
class LoadOrder {
public:
    void Add(const std::string& name) {
        std::lock_guard<std::mutex> guard(lock);
        names.push_back(name);
    }
    // Returns a copy made under the lock, so the caller can compare it while the worker goes on
    // adding.
    std::vector<std::string> Get() {
        std::lock_guard<std::mutex> guard(lock);
        return names;
    }

private:
    std::mutex lock;
    std::vector<std::string> names;
};

class TestResource final : public common::AsyncData {
public:
    TestResource(const char* name, LoadOrder* order, int32_t code = 0) : AsyncData(name), order(order), code(code) {}
    // Zero only after a successful load; a failed one stays at 1.
    int32_t GetProgress() override { return GetState() == kLoaded ? 0 : 1; }
    void Start() override {}
    // Counts the call first, then blocks if asked to, and notes its name last, so the recorded
    // order is that of finished loads. The code it returns is the load's result: 0 is success, and
    // -7 is used below as a failure.
    int32_t Load() override {
        ++loads;
        if (gate != nullptr) {
            while (!gate->load())
                std::this_thread::yield();
        }
        if (until) {
            while (!until())
                std::this_thread::yield();
        }
        if (order != nullptr)
            order->Add(GetName().c_str());
        return code;
    }
    // Does nothing, because the tests or TestResLoader own the resource.
    void Release() override {}

    LoadOrder* order;
    int32_t code;
    // Atomic since the worker and several test threads may load.
    std::atomic<int> loads{0};
    // Null means no blocking. Set this and the condition below before another thread can reach the
    // load, as the pointer itself is not synchronised.
    std::atomic<bool>* gate = nullptr;
    std::function<bool()> until;
};

// Keeps one resource per name.
class TestResLoader final : public IResLoader {
public:
    explicit TestResLoader(LoadOrder* order) : order(order) {}
    // Indexing the map makes an empty slot for a new name, which is then filled; a known name gets
    // the same object back. The test that loads "w.gim" twice relies on this.
    common::AsyncData* Create(const char* name, uint32_t) override {
        auto& slot = resources[name];
        if (!slot)
            slot = std::make_unique<TestResource>(name, order);
        return slot.get();
    }
    void Notify(void* value) override { notified = value; }

    LoadOrder* order;
    std::map<std::string, std::unique_ptr<TestResource>> resources;
    void* notified = nullptr;
};

class AsyncLoaderTest : public ::testing::Test {
protected:
    // One resource loader serves both types: names ending in .gim, and names with a colon but no
    // extension.
    AsyncLoaderTest() {
        loader.RegisterResLoader(loader.GetResType("a.gim"), &gims);
        loader.RegisterResLoader(AsyncLoader::kColonResType, &gims);
    }
    // The worker has to stop before the tasks are released, or it could still be using one of
    // them.
    ~AsyncLoaderTest() override {
        loader.Stop();
        for (ResTask* task : tasks)
            task->Release();
    }

    // Makes a task without queueing it and remembers it for release in the destructor. The
    // priority must not be 0, since that loads at once instead of leaving work for later.
    ResTask* Task(const char* name, int32_t priority) {
        ResTask* task = nullptr;
        loader.LoadRes(name, 0, priority, &task, false);
        tasks.push_back(task);
        return task;
    }

    EngineWideLog log;
    LoadOrder order;
    TestResLoader gims{&order};
    // Declared after the log, the order and the resource loader, so it is destroyed before them.
    AsyncLoader loader;
    std::vector<ResTask*> tasks;
};

TEST_F(AsyncLoaderTest, HigherPriorityRunsFirstAndEqualPrioritiesInPostingOrder) {
    ResTask* a = Task("a.gim", 5);
    ResTask* b = Task("b.gim", 5);
    ResTask* c = Task("c.gim", 7);
    // Posted while no worker runs, so the queue can be inspected without tasks vanishing from it.
    for (ResTask* task : {a, b, c})
        loader.PostTask(task);
    common::SharedString names[4];
    ASSERT_EQ(loader.GetQueuedNames(names, 4), 3);
    EXPECT_STREQ(names[0].c_str(), "c.gim");
    EXPECT_STREQ(names[1].c_str(), "a.gim");
    EXPECT_STREQ(names[2].c_str(), "b.gim");
    EXPECT_EQ(loader.IndexOfTask(b) >= 0, true);

    loader.Start(nullptr);
    // b is last in the queue, so its end means the other two have loaded as well.
    loader.WaitAsyncTask(b);
    EXPECT_EQ(order.Get(), (std::vector<std::string>{"c.gim", "a.gim", "b.gim"}));
    EXPECT_EQ(loader.GetQueueSize(), 0);
    EXPECT_EQ(loader.IndexOfTask(b), -1);
    EXPECT_EQ(b->GetProgress(), 0);
}

struct ResTypeCase {
    const char* name;
    // Null where the name has no extension, for which the type is 0.
    const char* extension;
};

class ResTypeTest : public ::testing::TestWithParam<ResTypeCase> {};

TEST_P(ResTypeTest, TheTypeIsTheHashOfTheExtension) {
    AsyncLoader loader;
    const ResTypeCase& c = GetParam();
    uint32_t expected = c.extension != nullptr ? common::HashString(c.extension) : 0;
    EXPECT_EQ(loader.GetResType(c.name), expected);
}

// The extension includes its dot, is cut to 8 characters, so .abcdefghij counts as .abcdefg, and
// ends at a question mark or a colon.
INSTANTIATE_TEST_SUITE_P(Table, ResTypeTest,
                         ::testing::Values(ResTypeCase{"dir/a.gim", ".gim"}, ResTypeCase{"x.abcdefghij", ".abcdefg"},
                                           ResTypeCase{"a.png?v=2", ".png"}, ResTypeCase{"pack.zpk:inner", ".zpk"},
                                           ResTypeCase{"noextension", nullptr}));

TEST_F(AsyncLoaderTest, ANameWithAColonAndNoExtensionUsesType0x41AndUnknownTypesAreLogged) {
    EXPECT_NE(loader.LoadRes("scene:main", 0, 1, nullptr, false), nullptr);
    EXPECT_EQ(loader.LoadRes("model.mesh", 0, 1, nullptr, false), nullptr);
    // The type is an unsigned hash but is logged as a signed number, hence the cast.
    EXPECT_EQ(log.Lines().back().text, "[ERROR] Unknown res file type [" +
                                           std::to_string(static_cast<int32_t>(common::HashString(".mesh"))) +
                                           "][model.mesh]");
    EXPECT_EQ(loader.LoadRes("", 0, 1, nullptr, false), nullptr);
}

TEST_F(AsyncLoaderTest, PriorityZeroLoadsBeforeReturningWithOrWithoutTheWorker) {
    // No worker has been started here, so the load can only happen on the calling thread.
    auto* synced = static_cast<TestResource*>(loader.LoadResSync("s.gim", 0));
    ASSERT_NE(synced, nullptr);
    EXPECT_EQ(synced->GetState(), common::AsyncData::kLoaded);

    loader.Start(nullptr);
    auto* waited = static_cast<TestResource*>(loader.LoadRes("w.gim", 0, 0, nullptr, false));
    EXPECT_EQ(waited->GetState(), common::AsyncData::kLoaded);
    // Loaded already: handed back without another load.
    EXPECT_EQ(loader.LoadRes("w.gim", 0, 0, nullptr, false), waited);
    EXPECT_EQ(waited->loads.load(), 1);
}

TEST_F(AsyncLoaderTest, AFailedLoadKeepsItsCodeAndIsNeverLoadedAgain) {
    // Has no order to write to, which Load allows for.
    TestResource failing("f.gim", nullptr, -7);
    EXPECT_FALSE(failing.SyncLoad());
    EXPECT_EQ(failing.GetState(), common::AsyncData::kFailed);
    EXPECT_EQ(failing.GetResult(), -7);
    EXPECT_FALSE(failing.SyncLoad());
    // The second SyncLoad reported failure from the stored state without calling Load again.
    EXPECT_EQ(failing.loads.load(), 1);
}

TEST_F(AsyncLoaderTest, ATaskReportsProgressOnlyOnceItsLoadHasEnded) {
    ResTask* task = Task("p.gim", 5);
    EXPECT_EQ(task->GetProgress(), 1);
    // Loads the data directly, bypassing the queue; the task sees it because it asks its data for
    // the state.
    task->GetData()->SyncLoad();
    EXPECT_EQ(task->GetProgress(), 0);
    EXPECT_TRUE(task->Matches(task->GetData()));
    EXPECT_STREQ(task->GetName().c_str(), "p.gim");
}

TEST_F(AsyncLoaderTest, CancellingTakesQueuedTasksOut) {
    ResTask* a = Task("a.gim", 5);
    ResTask* b = Task("b.gim", 5);
    ResTask* c = Task("c.gim", 5);
    for (ResTask* task : {a, b, c})
        loader.PostTask(task);
    EXPECT_TRUE(loader.CancelTask(b));
    // The task has already left the queue, so there is nothing to cancel.
    EXPECT_FALSE(loader.CancelTask(b));
    // Cancels by resource rather than by task, and leaves a, whose data differs.
    loader.CancelTasksFor(c->GetData());
    EXPECT_EQ(loader.GetQueueSize(), 1);
    EXPECT_EQ(loader.GetQueuedTask(0), a);
    loader.ClearQueueEntry(0);
    EXPECT_EQ(loader.GetQueueSize(), 0);
    EXPECT_EQ(loader.GetQueuedTask(0), nullptr);
}

TEST_F(AsyncLoaderTest, WaitingForATaskThatIsNeitherQueuedNorRunningReturnsAtOnce) {
    ResTask* task = Task("n.gim", 5);
    // The task was never posted; waiting for it would otherwise block for good.
    loader.WaitAsyncTask(task);
    EXPECT_EQ(log.LevelledTexts().back(), (LevelledText{-10, "Wait Async Task Fail [n.gim]"}));
}

TEST_F(AsyncLoaderTest, CancellingTheRunningTaskMarksItAndWaitsForItToEnd) {
    ResTask* task = Task("r.gim", 5);
    auto* data = static_cast<TestResource*>(task->GetData());
    // The load runs until the task is marked cancelled, so the cancel finds it running.
    data->until = [task] { return task->IsCancelled(); };
    loader.Start(nullptr);
    loader.PostTask(task);
    // Cancelling before the worker takes the task would just remove it from the queue, and the
    // load would never run.
    while (loader.GetRunningTask() != task)
        std::this_thread::yield();
    loader.CancelTasksFor(data);
    EXPECT_TRUE(task->IsCancelled());
    // Cancelling does not abort a load: it marks the task and returns after the load has finished
    // normally.
    EXPECT_EQ(data->GetState(), common::AsyncData::kLoaded);
    EXPECT_EQ(loader.GetRunningTask(), nullptr);
    EXPECT_FALSE(loader.CancelTask(task));
}

// A scene's chunk loads still queued when the game stops the loader are waited for as its scenes go.
TEST_F(AsyncLoaderTest, AWaitForALoadTheStoppedLoaderDroppedReturns) {
    ResTask* first = Task("first.gim", 5);
    std::atomic<bool> open{false};
    static_cast<TestResource*>(first->GetData())->gate = &open;
    TestResource dropped("dropped.gim", nullptr);
    loader.Start(nullptr);
    loader.PostTask(first);
    // With the first load blocked in the worker, the one submitted next is certain to stay queued.
    while (loader.GetRunningTask() != first)
        std::this_thread::yield();
    loader.Submit(&dropped, 1);
    // The worker ends its load only once the stop has begun, so it never takes the next one.
    std::thread opener([&open] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        open = true;
    });
    loader.Stop();
    opener.join();
    // Run under a time limit so that a wait that never returns fails the test rather than hanging
    // it.
    zubo::testing::WithinSeconds(10, "A wait for a dropped load", [this, &dropped] { loader.WaitResTask(&dropped); });
    // A dropped load left in the loading state would keep later waiters waiting.
    EXPECT_NE(dropped.GetState(), common::AsyncData::kLoading);
}

TEST_F(AsyncLoaderTest, NotifyReachesTheLoaderOfTheType) {
    int value = 0;
    loader.NotifyLoader(AsyncLoader::kColonResType, &value);
    EXPECT_EQ(gims.notified, &value);
}

// Many threads ask for one object at once: exactly one loads it, every one sees it loaded.
TEST(AsyncDataSyncLoadTest, ConcurrentSyncLoadsLoadOnce) {
    constexpr int kThreads = 8;
    TestResource resource("shared.gim", nullptr);
    std::atomic<bool> gate{false};
    resource.gate = &gate;
    std::atomic<int> loaded{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            if (resource.SyncLoad())
                ++loaded;
        });
    }
    // Holds the gate shut until one thread is inside the load, so the others can arrive while it
    // is in progress.
    while (resource.GetState() != common::AsyncData::kLoading)
        std::this_thread::yield();
    gate = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(resource.loads.load(), 1);
    // Threads that did not load must wait for the result and report success too.
    EXPECT_EQ(loaded.load(), kThreads);
    EXPECT_EQ(resource.GetResult(), 0);
}

// The worker and the game thread race for the same objects.
TEST_F(AsyncLoaderTest, WorkerAndGameThreadNeverLoadTheSameObjectTwice) {
    loader.Start(nullptr);
    std::vector<TestResource*> resources;
    for (int i = 0; i < 16; ++i) {
        std::string name = "race" + std::to_string(i) + ".gim";
        ResTask* task = Task(name.c_str(), 5);
        resources.push_back(static_cast<TestResource*>(task->GetData()));
        loader.PostTask(task);
    }
    // Succeeds whether this thread loads the object or the worker got there first.
    for (TestResource* resource : resources)
        EXPECT_TRUE(resource->SyncLoad());
    // Takes out what is still queued and waits for a running task, so the counters are final when
    // read below.
    for (ResTask* task : tasks)
        loader.CancelTask(task);
    for (TestResource* resource : resources)
        EXPECT_EQ(resource->loads.load(), 1);
}

}  // namespace
}  // namespace zubo::game
