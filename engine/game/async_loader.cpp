/*
 * Runs resource tasks one at a time on a single thread, taking them from a binary heap that one
 * recursive lock guards. LoadRes finds a resource loader by type, makes the data object, and then
 * hands back a task, loads in place, or queues a task and waits. Posting signals `wake`. After
 * each task the worker clears `runningTask`, raises `doneCount` and signals `done`, and the
 * condition-variable waits test those fields. Loads run outside the lock, so other threads can
 * post, cancel or inspect the queue meanwhile. Start comes before any load that is meant to leave
 * the calling thread, and Stop drops what is still queued.
 */
#include "engine/game/async_loader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/game/async_reply_record_data.h"
#include "engine/game/async_request_record_data.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/game_options.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/i_res_loader.h"
#include "engine/game/record_kinds.h"
#include "engine/game/replay_queues.h"
#include "engine/game/res_task.h"
#include "engine/game/script_lock_release.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/event.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_utils.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread_kind.h"

namespace zubo::game {
namespace {

constexpr int32_t kTraceLevel = -10;
// Counts the dot: ".material" has nine characters, so GetResType hashes ".materia".
constexpr size_t kMaxExtensionLength = 8;
// Priority of the task that loads a resource the caller waits for.
constexpr int32_t kWaitedLoadPriority = 3;

// Heap order: the top is the highest priority and, among equals, the first posted.
bool RunsLater(const ResTask* a, const ResTask* b) {
    // The standard heap functions put the greatest element on top, so "less" here means "runs
    // later". With priorities 3 and 5, the 5 is on top whatever the sequences are.
    if (a->GetPriority() != b->GetPriority())
        return a->GetPriority() < b->GetPriority();
    // With equal priorities, sequence 7 compares as less than sequence 5, so 5 is taken first.
    return a->GetSequence() > b->GetSequence();
}

double ClockMs() {
    if (auto* utils = GetEngineInterface<utils::IUtils>(EngineInterface::kUtils))
        return utils->GetTimeMs();
    return common::GetElapsedTimeMs();
}

// Idle counts as pending because data whose task is still queued has not begun loading. Only
// loaded and failed end a wait.
bool IsPending(const common::AsyncData* data) {
    int32_t state = data->GetState();
    return state == common::AsyncData::kIdle || state == common::AsyncData::kLoading;
}

}  // namespace

AsyncLoader& AsyncLoader::Instance() {
    static AsyncLoader loader;
    return loader;
}

AsyncLoader::~AsyncLoader() { Stop(); }

void AsyncLoader::Start(IEventRecorder* eventRecorder) {
    Guard guard(lock);
    if (running)
        return;
    // A previous Stop leaves this set, and a new worker that saw it would return at once.
    stopping = false;
    recorder = eventRecorder;
    recorderMode = recorder != nullptr ? recorder->GetMode() : kRecordModeNone;
    if (!worker.Start(&AsyncLoader::WorkerEntry, this)) {
        common::LogError("AsyncLoader: failed to start its worker thread");
        return;
    }
    // The new thread may already be running, but it needs the lock held here before it can take a
    // task. So OnWorker has its id by the time any task runs.
    workerThreadId = worker.GetThreadId();
    running = true;
    if (recorder != nullptr) {
        recorder->RegisterRecordFactory(kRecordKindAsyncRequest, &AsyncRequestRecordData::Read, nullptr, nullptr);
        recorder->RegisterRecordFactory(kRecordKindAsyncReply, &common::AsyncReplyRecordData::Read, nullptr, nullptr);
    }
    threadedDeviceResources = GetGameOptions().enableThreadedGpuRes.value;
    wake.notify_all();
}

// Runs in three steps: set the flag under the lock, join without it, then clean up under it again.
// Joining with the lock held would deadlock, since the worker must take it to see the flag. A task
// already running is finished first, while queued ones are not run.
void AsyncLoader::Stop() {
    {
        Guard guard(lock);
        if (!running)
            return;
        stopping = true;
    }
    wake.notify_all();
    // A task the worker runs may wait for the interpreter lock the caller holds.
    WaitWithoutScriptLock([this] { worker.Join(); });
    Guard guard(lock);
    running = false;
    workerThreadId = 0;
    // The queue is emptied before any task is released, so a Release that calls back into the
    // loader finds no entry that is about to go.
    std::vector<ResTask*> left = std::move(queue);
    queue.clear();
    // Ends a WaitAsyncTask without its error message, because its condition sees that the slot no
    // longer holds its task.
    waitedFor = nullptr;
    for (ResTask* task : left)
        DropOwned(task);
    done.notify_all();
}

bool AsyncLoader::IsRunning() {
    Guard guard(lock);
    return running;
}

uint32_t AsyncLoader::WorkerEntry(void* self) {
    common::SetThreadKind(common::kThreadKindLoader);
    static_cast<AsyncLoader*>(self)->WorkerLoop();
    return 0;
}

// Id 0 stands for "no worker". The id is atomic, so this can be asked without the lock.
bool AsyncLoader::OnWorker() const { return workerThreadId != 0 && workerThreadId == common::GetCurrentThreadId(); }

void AsyncLoader::WorkerLoop() {
    for (;;) {
        ResTask* task = nullptr;
        bool releaseAfterRunning = false;
        std::vector<render::IDeviceResource*> resources;
        {
            Guard guard(lock);
            // The condition is tested before sleeping, so tasks posted before Start or during a
            // load are picked up without a new signal.
            wake.wait(guard, [this] { return stopping || !queue.empty(); });
            // Tested before the queue is looked at, so stopping wins over waiting tasks and leaves
            // them for Stop to drop.
            if (stopping)
                return;
            task = TakeEntry(0);
            runningTask = task;
            // A task its owner keeps may be released as soon as it stops running: read this now.
            releaseAfterRunning = task->IsDestroyAfterRunning();
            // AppendDeviceResource adds to this list under the same lock. Swapping it out here
            // lets the renderer be called without the lock, and before the load begins.
            resources.swap(task->DeviceResources());
        }
        if (!resources.empty()) {
            if (auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer))
                renderer->AddDeviceResources(resources.data(), resources.size());
        }
        task->Load();
        {
            Guard guard(lock);
            // The waiter's slot, the running task and the count change in one locked step, so a
            // waiter never sees the task finished by one measure and running by another.
            if (waitedFor == task)
                waitedFor = nullptr;
            runningTask = nullptr;
            ++doneCount;
        }
        if (releaseAfterRunning)
            task->Release();
        done.notify_all();
    }
}

// The top entry is popped in logarithmic time. Removing any other entry breaks the heap order, so
// the heap is rebuilt, which can move the remaining entries. An index obtained before this call
// may then name a different task.
ResTask* AsyncLoader::TakeEntry(size_t index) {
    ResTask* task = queue[index];
    if (index == 0) {
        std::pop_heap(queue.begin(), queue.end(), RunsLater);
        queue.pop_back();
    } else {
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
        std::make_heap(queue.begin(), queue.end(), RunsLater);
    }
    return task;
}

void AsyncLoader::DropOwned(ResTask* task) {
    if (task->IsDestroyAfterRunning())
        task->Release();
}

// The guard comes by reference because the wait must give up the caller's lock for the worker to
// clear `runningTask`. It gives up one level of the recursive lock, so the caller must not also
// hold Lock().
void AsyncLoader::WaitWhileRunning(Guard& guard, ResTask* task) {
    // The worker cannot wait for the task it runs itself.
    if (OnWorker())
        return;
    done.wait(guard, [this, task] { return runningTask != task; });
}

// Tasks the loader does not own merely leave the queue; releasing them stays with their owner.
void AsyncLoader::ClearQueue() {
    Guard guard(lock);
    std::vector<ResTask*> left = std::move(queue);
    queue.clear();
    for (ResTask* task : left)
        DropOwned(task);
    // The task is passed by value, so the wait covers the one running now and is not prolonged by
    // tasks that start later.
    if (runningTask != nullptr)
        WaitWhileRunning(guard, runningTask);
}

void AsyncLoader::PostTask(ResTask* task) {
    if (task == nullptr)
        return;
    {
        Guard guard(lock);
        ++sequenceCounter;
        // The mask keeps the number non-negative as an int32_t. The first posted task gets 1.
        task->SetSequence(static_cast<int32_t>(sequenceCounter & 0x7FFFFFFFu));
        queue.push_back(task);
        std::push_heap(queue.begin(), queue.end(), RunsLater);
    }
    wake.notify_all();
}

// The wrapper gives work of any kind a place in the same queue, ordered by the same priorities as
// resource loads. A null task is ignored.
void AsyncLoader::Submit(common::AsyncData* task, int32_t priority) {
    if (task != nullptr)
        PostTask(new ResTask(*this, task, priority, true, true));
}

// Call this before the worker takes the task: what is added later misses the hand-over to the
// renderer that precedes the load.
void AsyncLoader::AppendDeviceResource(ResTask* task, render::IDeviceResource* resource) {
    if (task == nullptr)
        return;
    Guard guard(lock);
    task->DeviceResources().push_back(resource);
}

int32_t AsyncLoader::GetQueueSize() {
    Guard guard(lock);
    return static_cast<int32_t>(queue.size());
}

// The index is a heap position: 0 is the next to run, but the others are in no strict order. The
// lock ends on return, so a caller that combines this with GetQueueSize or ClearQueueEntry needs
// Lock() around the whole sequence.
ResTask* AsyncLoader::GetQueuedTask(int32_t index) {
    Guard guard(lock);
    if (index < 0 || static_cast<size_t>(index) >= queue.size())
        return nullptr;
    return queue[static_cast<size_t>(index)];
}

ResTask* AsyncLoader::GetRunningTask() {
    Guard guard(lock);
    return runningTask;
}

// True means the task was found, not that its work was prevented: a running task is waited for
// until its load returns. AsyncEvent::Destroy relies on that wait, as it releases the task right
// afterwards. Called on the worker, it returns without waiting.
bool AsyncLoader::CancelTask(common::AsyncData* task) {
    if (task == nullptr)
        return false;
    Guard guard(lock);
    for (size_t i = 0; i < queue.size(); ++i) {
        if (static_cast<common::AsyncData*>(queue[i]) == task) {
            DropOwned(TakeEntry(i));
            return true;
        }
    }
    if (runningTask != nullptr && static_cast<common::AsyncData*>(runningTask) == task) {
        WaitWhileRunning(guard, runningTask);
        return true;
    }
    return false;
}

// Unlike CancelTask, this also accepts the data a task loads, and it looks only at the queue. For
// a running task it answers false without waiting.
bool AsyncLoader::RemoveTask(common::AsyncData* task) {
    if (task == nullptr)
        return false;
    Guard guard(lock);
    for (size_t i = 0; i < queue.size(); ++i) {
        if (static_cast<common::AsyncData*>(queue[i]) == task || queue[i]->GetData() == task) {
            DropOwned(TakeEntry(i));
            return true;
        }
    }
    return false;
}

void AsyncLoader::ClearQueueEntry(int32_t index) {
    Guard guard(lock);
    if (index < 0 || static_cast<size_t>(index) >= queue.size())
        return;
    DropOwned(TakeEntry(static_cast<size_t>(index)));
}

void AsyncLoader::CancelTasksFor(const void* key) {
    Guard guard(lock);
    for (size_t i = queue.size(); i-- > 0;) {
        if (queue[i]->Matches(key))
            DropOwned(TakeEntry(i));
    }
    if (runningTask != nullptr && runningTask->Matches(key)) {
        // The running load is not interrupted from here; it is marked, and the call then blocks
        // until the worker is done with it.
        runningTask->SetCancelled();
        WaitWhileRunning(guard, runningTask);
    }
}

// Answers -1 for a running task too, since the worker takes it out of the queue before loading.
int32_t AsyncLoader::IndexOfTask(ResTask* task) {
    Guard guard(lock);
    auto found = std::find(queue.begin(), queue.end(), task);
    return found == queue.end() ? -1 : static_cast<int32_t>(found - queue.begin());
}

void AsyncLoader::NotifyLoader(uint32_t type, void* value) {
    IResLoader* loader = nullptr;
    {
        Guard guard(lock);
        auto found = loaders.find(type);
        if (found != loaders.end())
            loader = found->second;
    }
    // Called after the lock is released, so a slow loader does not hold up the worker or other
    // callers.
    if (loader != nullptr)
        loader->Notify(value);
}

// Waits for the next task to finish, not for an empty queue. If the count is 4 on entry, reaching
// 5 gives 0, and a timeout with it still at 4 gives 1. Comparing counts also catches a task that
// ends before this thread wakes.
int32_t AsyncLoader::WaitForDone(uint32_t timeoutMs) {
    Guard guard(lock);
    uint64_t seen = doneCount;
    auto finished = [this, seen] { return doneCount != seen; };
    if (timeoutMs == common::kWaitInfinite) {
        done.wait(guard, finished);
        return 0;
    }
    return done.wait_for(guard, std::chrono::milliseconds(timeoutMs), finished) ? 0 : 1;
}

// Polls the state instead of waiting on `done`, because the data may be loading on a thread other
// than the worker, as in SyncLoad, which signals nothing. It reports no outcome; callers read the
// state afterwards.
void AsyncLoader::WaitResTask(common::AsyncData* data) {
    if (data == nullptr)
        return;
    // A copy: the name must outlive a data object released by its loader meanwhile.
    common::SharedString name = data->GetName();
    double start = ClockMs();
    common::LogMessage(kTraceLevel, "Wait Res Task [%s]", name.c_str());
    // The load waited for, or one the worker runs before it, may need the interpreter lock. An idle
    // load that a stopped loader dropped from its queue has nobody left to run it.
    WaitWithoutScriptLock([this, data] {
        // Data that is already loading is waited for even when the loader has stopped, as the
        // thread loading it will still set the final state.
        while (IsPending(data) && (data->GetState() != common::AsyncData::kIdle || IsRunning()))
            common::SleepMs(kWaitStepMs);
    });
    common::LogMessage(kTraceLevel, "Wait Done [%s]", name.c_str());
    int32_t threshold = threadBlockingMs.load();
    double waited = ClockMs() - start;
    if (threshold != 0 && waited > threshold)
        common::LogWarning("[GameThreadBlocking] WaitResTask %s %0.2f ms", name.c_str(), waited);
}

// The task must be alive on entry, because its name is read before the queue is searched. The name
// is copied since the task may be released before the final message.
void AsyncLoader::WaitAsyncTask(ResTask* task) {
    if (task == nullptr)
        return;
    Guard guard(lock);
    common::SharedString name = task->GetName();
    if (task != runningTask && std::find(queue.begin(), queue.end(), task) == queue.end()) {
        common::LogMessage(kTraceLevel, "Wait Async Task Fail [%s]", name.c_str());
        return;
    }
    common::LogMessage(kTraceLevel, "Wait Async Task [%s]", name.c_str());
    if (task == runningTask) {
        WaitWhileRunning(guard, task);
        return;
    }
    // The worker is the only thread that runs queued tasks, so waiting here would block it for
    // good.
    if (OnWorker())
        return;
    waitedFor = task;
    // The worker clears the slot after running the task. If the queue is empty and nothing runs
    // while the slot is still set, the task left the queue without running, for example through
    // CancelTask, and that is logged as an error.
    done.wait(guard, [this, task] { return waitedFor != task || (queue.empty() && runningTask == nullptr); });
    if (waitedFor == task) {
        waitedFor = nullptr;
        common::LogError("Wait Async Task Error [%s]", name.c_str());
    }
}

int32_t AsyncLoader::GetQueuedNames(common::SharedString* names, int32_t max) {
    if (names == nullptr || max <= 0)
        return 0;
    Guard guard(lock);
    // The heap array is only partly ordered, so a copy is sorted and the real queue stays a valid
    // heap. The swapped arguments put the next task to run first. With five queued and `max` 3,
    // the first three names are written and 3 is returned.
    std::vector<ResTask*> order = queue;
    std::sort(order.begin(), order.end(), [](const ResTask* a, const ResTask* b) { return RunsLater(b, a); });
    int32_t count = std::min(max, static_cast<int32_t>(order.size()));
    for (int32_t i = 0; i < count; ++i)
        names[i] = order[static_cast<size_t>(i)]->GetName();
    return count;
}

// Hashes the text from the last dot, dot included, up to a ':' or '?'. For "a/b.tex:x" that is
// ".tex", so a loader for such names must be registered under the hash of ".tex". Without a dot
// the answer is 0.
uint32_t AsyncLoader::GetResType(const char* name) {
    if (name == nullptr)
        return 0;
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr)
        return 0;
    std::string extension(dot, strnlen(dot, kMaxExtensionLength));
    size_t colon = extension.find(':');
    if (colon != std::string::npos)
        extension.resize(colon);
    size_t query = extension.find('?');
    if (query != std::string::npos)
        extension.resize(query);
    return common::HashString(extension.c_str());
}

// A later registration replaces an earlier one for the same type. The map holds plain pointers and
// deletes nothing, so a loader must stay alive while it is registered.
void AsyncLoader::RegisterResLoader(uint32_t type, IResLoader* loader) {
    Guard guard(lock);
    loaders[type] = loader;
}

common::AsyncData* AsyncLoader::LoadResRecorded(const char* name, uint32_t type, int32_t priority, ResTask** task) {
    // Priority 0 means the caller wants the resource now, so such loads bypass recording and
    // replay.
    if (recorderMode == kRecordModeNone || priority == 0 || recorder == nullptr)
        return LoadRes(name, type, priority, task, false);
    ResTask* result = nullptr;
    if (recorderMode == kRecordModeRecording) {
        common::AsyncData* made = nullptr;
        // The address of a local is passed along and read right after the call, so the request has
        // to be carried out before Record returns.
        recorder->Record(kRecordKindAsyncRequest,
                         new AsyncRequestRecordData(name, type, static_cast<uint32_t>(priority)),
                         reinterpret_cast<intptr_t>(&made));
        result = static_cast<ResTask*>(made);
    } else {
        // In replay the task comes from the queue of replayed requests, and the name, type and
        // priority given here are not used.
        result = static_cast<ResTask*>(ReplayQueues::Instance().TakeRequest());
    }
    if (task != nullptr)
        *task = result;
    else if (result != nullptr)
        result->Release();
    return result != nullptr ? result->GetData() : nullptr;
}

common::AsyncData* AsyncLoader::LoadResSync(const char* name, uint32_t type) {
    return LoadRes(name, type, 0, nullptr, true);
}

common::AsyncData* AsyncLoader::LoadRes(const char* name, uint32_t type, int32_t priority, ResTask** task, bool sync) {
    // Cleared first, so every early return leaves the caller with a null task.
    if (task != nullptr)
        *task = nullptr;
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    if (type == 0) {
        type = GetResType(name);
        // "font:12" has no dot and gives type 0, but its colon selects kColonResType. With a dot,
        // the extension decides.
        if (type == 0 && std::strchr(name, ':') != nullptr)
            type = kColonResType;
    }
    IResLoader* loader = nullptr;
    {
        Guard guard(lock);
        auto found = loaders.find(type);
        if (found != loaders.end())
            loader = found->second;
    }
    if (loader == nullptr) {
        common::LogError("Unknown res file type [%d][%s]", static_cast<int32_t>(type), name);
        return nullptr;
    }
    common::AsyncData* data = loader->Create(name, 0);
    if (data == nullptr)
        return nullptr;
    // Nothing is loaded or queued in this branch. The data comes back as created, and the caller
    // has to start the task it receives.
    if (priority != 0) {
        // Without a place for it, the task would be lost.
        if (task != nullptr)
            *task = new ResTask(*this, data, priority, false);
        return data;
    }
    if (data->GetState() == common::AsyncData::kLoaded)
        return data;
    // Without a worker, or on the worker itself, nobody else would ever load it.
    if (sync || !IsRunning() || OnWorker()) {
        // The outcome is not checked: data that failed to load is returned too, so a non-null
        // result does not mean loaded.
        data->SyncLoad();
        return data;
    }
    (new ResTask(*this, data, kWaitedLoadPriority, true))->Start();
    // The worker may have finished already. The wait looks at the state before it sleeps, so it
    // then returns at once.
    WaitResTask(data);
    return data;
}

// Returns the task itself, not its data, typed as the common base; LoadResRecorded casts what it
// receives back to ResTask. Priority 0 makes no task, so the result is then null.
common::AsyncData* AsyncLoader::LoadRecordedRequest(const char* name, uint32_t type, int32_t priority,
                                                    uint32_t requestId) {
    ResTask* task = nullptr;
    LoadRes(name, type, priority, &task, false);
    if (task != nullptr)
        task->SetRecord(recorderMode, requestId);
    return task;
}

}  // namespace zubo::game
