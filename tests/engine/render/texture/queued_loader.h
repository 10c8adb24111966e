/*
 * Holds submitted tasks in a plain vector until a test runs or drops them, which makes the moment
 * of loading deterministic. Each queued pointer stands for one reference, given back by one
 * Release whether the task is run, dropped or cancelled. Apart from the queue and the threaded
 * flag, the interface is answered with fixed values. Nothing is locked, so all calls belong on one
 * thread.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/game/i_async_loader.h"

namespace zubo::render::texture_test {

// A loader that only queues: the test runs the queued requests when it wants them done.
class QueuedLoader final : public game::IAsyncLoader {
public:
    ~QueuedLoader() override { DropAll(); }

    // Runs every queued request on the calling thread, then releases it as the loader would.
    void RunAll() {
        // The queue is emptied before the first Load, so a task may submit others while it runs
        // without disturbing this loop. Those wait for the next RunAll.
        std::vector<common::AsyncData*> running;
        running.swap(queue);
        for (common::AsyncData* task : running) {
            task->Load();
            task->Release();
        }
    }
    // Releases the waiting tasks without loading them; the destructor relies on it so that no
    // reference outlives the loader.
    void DropAll() {
        for (common::AsyncData* task : queue) {
            task->Release();
        }
        queue.clear();
    }

    std::vector<common::AsyncData*> queue;
    bool threadedDeviceResources = false;

    void ClearQueue() override { DropAll(); }
    void PostTask(game::ResTask*) override {}
    // Takes over the submitter's reference and adds none. The second argument is ignored, so tasks
    // run in order of submission.
    void Submit(common::AsyncData* task, int32_t) override { queue.push_back(task); }
    void AppendDeviceResource(game::ResTask*, render::IDeviceResource*) override {}
    int32_t GetQueueSize() override { return static_cast<int32_t>(queue.size()); }
    game::ResTask* GetQueuedTask(int32_t) override { return nullptr; }
    game::ResTask* GetRunningTask() override { return nullptr; }
    // Neither this nor RemoveTask touches the queue: the task stays and RunAll still loads it.
    // CancelTasksFor is the call that takes tasks out.
    bool CancelTask(common::AsyncData*) override { return false; }
    bool RemoveTask(common::AsyncData*) override { return false; }
    void ClearQueueEntry(int32_t) override {}
    void CancelTasksFor(const void* key) override {
        // With A, B, C queued and B matching, the order becomes A, C, B and the tail from B on is
        // released and erased. A partition is needed because std::remove_if would leave
        // unspecified pointers in the tail, which could not be released.
        const auto cancelled = std::stable_partition(queue.begin(), queue.end(),
                                                     [key](common::AsyncData* task) { return !task->Matches(key); });
        for (auto entry = cancelled; entry != queue.end(); ++entry) {
            (*entry)->Release();
        }
        queue.erase(cancelled, queue.end());
    }
    int32_t IndexOfTask(game::ResTask*) override { return -1; }
    void NotifyLoader(uint32_t, void*) override {}
    // Reports success without running anything; queued tasks remain queued.
    int32_t WaitForDone(uint32_t) override { return 1; }
    bool IsRunning() override { return true; }
    void WaitResTask(common::AsyncData*) override {}
    void WaitAsyncTask(game::ResTask*) override {}
    int32_t GetQueuedNames(common::SharedString*, int32_t) override { return 0; }
    uint32_t GetResType(const char*) override { return 0; }
    void RegisterResLoader(uint32_t, game::IResLoader*) override {}
    common::AsyncData* LoadResRecorded(const char*, uint32_t, int32_t, game::ResTask**) override { return nullptr; }
    common::AsyncData* LoadResSync(const char*, uint32_t) override { return nullptr; }
    common::AsyncData* LoadRes(const char*, uint32_t, int32_t, game::ResTask**, bool) override { return nullptr; }
    common::AsyncData* LoadRecordedRequest(const char*, uint32_t, int32_t, uint32_t) override { return nullptr; }
    void SetFirstFlag(bool) override {}
    bool GetFirstFlag() override { return true; }
    void SetSecondFlag(bool) override {}
    bool GetSecondFlag() override { return false; }
    void SetThreadedDeviceResources(bool value) override { threadedDeviceResources = value; }
    bool GetThreadedDeviceResources() override { return threadedDeviceResources; }
    void SetFourthFlag(bool) override {}
    bool GetFourthFlag() override { return true; }
    // The fourth flag is fixed at true, so the combination comes down to the threaded flag.
    bool GetFourthAndThreaded() override { return threadedDeviceResources; }
    void SetResObjectCache(bool) override {}
    bool IsResObjectCacheEnabled() override { return true; }
    void SetDirectCompileShader(bool) override {}
    bool GetDirectCompileShader() override { return false; }
    void Lock() override {}
    void Unlock() override {}
};

}  // namespace zubo::render::texture_test
