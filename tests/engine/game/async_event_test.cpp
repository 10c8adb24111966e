/*
 * Tests the events that watch an asynchronous task and run a callback for it. The fake task and
 * the recording loader write to one shared journal, so a test can check the order of calls across
 * both objects. Events are created with new and ended with Destroy, and the final constructor
 * argument says whether the event owns its task.
 */
#include "engine/game/async_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "recording_async_loader.h"

namespace zubo::common {
namespace {

// A task whose progress the test sets, counting its releases and references.
class FakeTask : public AsyncData {
public:
    explicit FakeTask(std::vector<std::string>* journal) : journal(journal) {}
    int32_t GetProgress() override { return progress; }
    void Start() override {}
    int32_t Load() override { return 0; }
    // Only notes the call and frees nothing: the task is a fixture member, and some tests release
    // it twice.
    void Release() override { journal->push_back("task released"); }
    void AddRef() { journal->push_back("task referenced"); }

    // Above zero means still running, so a fresh task is not ready.
    int32_t progress = 1;
    std::vector<std::string>* journal;
};

struct PlainCallback {
    std::vector<std::string>* journal;
    void operator()() { journal->push_back("called"); }
};

// Takes the task as an argument, which selects the other way an event can call its callback.
struct TaskCallback {
    std::vector<std::string>* journal;
    AsyncData* seen = nullptr;
    void operator()(AsyncData* task) {
        seen = task;
        journal->push_back("called with task");
    }
};

struct TypedTaskCallback {
    // Points to a variable in the test, so the result can still be read once the event is gone.
    FakeTask** seen;
    void operator()(FakeTask* task) { *seen = task; }
};

// Marked as a script through the constant; it matches a key by comparing addresses.
struct ScriptLikeCallback {
    static constexpr bool kIsScript = true;
    const void* callable;
    void operator()() {}
    bool Matches(const void* key) const { return key == callable; }
};

class AsyncEventTest : public ::testing::Test {
protected:
    // Declared first because the loader and the task are both built with its address.
    std::vector<std::string> journal;
    game::testing::RecordingAsyncLoader loader{&journal};
    FakeTask task{&journal};
};

TEST_F(AsyncEventTest, ReadyOnceTheTaskReportsZeroOrLess) {
    auto* event = new AsyncEvent<PlainCallback>(&task, PlainCallback{&journal}, false);
    EXPECT_STREQ(event->GetName(), " AsyncEvent");
    EXPECT_TRUE(event->IsRunOnce());
    // The boundary is zero: 1 is still pending, while 0 and negative values count as finished.
    for (auto [progress, ready] : {std::pair{5, false}, {1, false}, {0, true}, {-3, true}}) {
        task.progress = progress;
        EXPECT_EQ(event->IsReady(), ready) << progress;
    }
    event->Destroy();
    // An event that does not own its task neither cancels nor releases it.
    EXPECT_TRUE(journal.empty());
}

TEST_F(AsyncEventTest, ExecuteCallsTheCallbackWithOrWithoutTheTask) {
    auto* plain = new AsyncEvent<PlainCallback>(&task, PlainCallback{&journal}, false);
    plain->Execute();
    plain->Destroy();
    auto* withTask = new AsyncEvent<TaskCallback>(&task, TaskCallback{&journal}, false);
    withTask->Execute();
    EXPECT_EQ(withTask->GetCallback().seen, &task);
    withTask->Destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"called", "called with task"}));
}

TEST_F(AsyncEventTest, DestroyCancelsAndReleasesAnOwnedTaskOnly) {
    (new AsyncEvent<PlainCallback>(&task, PlainCallback{&journal}, false))->Destroy();
    EXPECT_TRUE(journal.empty());
    (new AsyncEvent<PlainCallback>(&task, PlainCallback{&journal}, true))->Destroy();
    // The cancel has to come first: releasing a task the loader may still hold could leave it with
    // a dead pointer.
    EXPECT_EQ(journal, (std::vector<std::string>{"loader cancels", "task released"}));
}

TEST_F(AsyncEventTest, OwnedTaskIsReleasedEvenWithoutALoader) {
    // Without a loader there is nothing to cancel with, but the owned task must still be released
    // or it would leak.
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    (new AsyncEvent<PlainCallback>(&task, PlainCallback{&journal}, true))->Destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"task released"}));
}

TEST_F(AsyncEventTest, BelongsToItsTaskAndMatchesOnlyThroughAScriptCallback) {
    int callable = 0, other = 0;
    auto* plain = new AsyncEvent<PlainCallback>(&task, PlainCallback{&journal}, false);
    auto* script = new AsyncEvent<ScriptLikeCallback>(&task, ScriptLikeCallback{&callable}, false);
    EXPECT_TRUE(plain->IsFor(&task));
    EXPECT_FALSE(plain->IsFor(&other));
    EXPECT_FALSE(plain->IsScript());
    // The plain callback has no way to match, so the answer is false whatever the key.
    EXPECT_FALSE(plain->Matches(&callable));
    EXPECT_TRUE(script->IsScript());
    EXPECT_TRUE(script->Matches(&callable));
    EXPECT_FALSE(script->Matches(&other));
    plain->Destroy();
    script->Destroy();
}

TEST_F(AsyncEventTest, EventBaseDefaults) {
    auto* event = new AsyncEvent<PlainCallback>(&task, PlainCallback{&journal}, false);
    EXPECT_EQ(event->GetId(), 0u);
    EXPECT_FALSE(event->IsReleasing());
    event->SetId(7);
    EXPECT_EQ(event->GetId(), 7u);
    // Starts non-empty to prove that the default clears the string rather than leaving it alone.
    std::string info = "stale";
    event->GetDebugInfo(info);
    EXPECT_EQ(info, "");
    event->BeginRelease();
    EXPECT_TRUE(event->IsReleasing());
    event->Destroy();
}

TEST_F(AsyncEventTest, RefTaskEventHoldsItsOwnReferenceAndPassesTheTypedTask) {
    FakeTask* seen = nullptr;
    auto* event = new AsyncEventForRefTask<TypedTaskCallback, FakeTask>(&task, TypedTaskCallback{&seen}, false);
    // The reference is taken in the constructor, before anything runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"task referenced"}));
    event->Execute();
    EXPECT_EQ(seen, &task);
    event->Destroy();
    // The ownership flag is false here, so this release gives back the event's own reference.
    EXPECT_EQ(journal, (std::vector<std::string>{"task referenced", "task released"}));
}

TEST_F(AsyncEventTest, OwningRefTaskEventReleasesTwiceAfterCancelling) {
    FakeTask* seen = nullptr;
    (new AsyncEventForRefTask<TypedTaskCallback, FakeTask>(&task, TypedTaskCallback{&seen}, true))->Destroy();
    // One release is for the owned task and one for the reference the event took itself; both must
    // follow the cancel.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"task referenced", "loader cancels", "task released", "task released"}));
}

}  // namespace
}  // namespace zubo::common
