#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "engine/game/i_async_loader.h"
#include "engine/utils/thread.h"

namespace zubo::game {

class IEventRecorder;

// The asynchronous loader: a priority queue of resource tasks, one worker thread that runs
// them, the resource loaders by file type, and the waits by which the game thread blocks on a
// resource it needs now. Tasks marked destroy-after-running belong to the loader; any other
// task belongs to whoever posted it.
class AsyncLoader final : public IAsyncLoader {
public:
    // Resource type of a name with ':' and no extension.
    static constexpr uint32_t kColonResType = 0x41;
    // WaitResTask looks at the data this often.
    static constexpr uint32_t kWaitStepMs = 20;

    // The one the engine publishes; made on first request.
    static AsyncLoader& Instance();

    AsyncLoader() = default;
    // Stops the worker.
    ~AsyncLoader() override;
    AsyncLoader(const AsyncLoader&) = delete;
    AsyncLoader& operator=(const AsyncLoader&) = delete;

    // Starts the worker, registers the request and reply record kinds with the recorder and
    // reads render/EnableThreadedGPURes. Nothing while the worker runs.
    void Start(IEventRecorder* recorder);
    // Ends the worker and releases the queued tasks the loader owns. The loader can start again.
    void Stop();
    bool IsRunning() override;
    // Milliseconds a WaitResTask may block before it warns; 0 turns the warning off.
    void SetThreadBlockingMs(int32_t ms) { threadBlockingMs = ms; }
    IEventRecorder* GetRecorder() const { return recorder; }
    int32_t GetRecorderMode() const { return recorderMode; }

    void ClearQueue() override;
    void PostTask(ResTask* task) override;
    void Submit(common::AsyncData* task, int32_t priority) override;
    void AppendDeviceResource(ResTask* task, render::IDeviceResource* resource) override;
    int32_t GetQueueSize() override;
    ResTask* GetQueuedTask(int32_t index) override;
    ResTask* GetRunningTask() override;
    bool CancelTask(common::AsyncData* task) override;
    bool RemoveTask(common::AsyncData* task) override;
    void ClearQueueEntry(int32_t index) override;
    void CancelTasksFor(const void* key) override;
    int32_t IndexOfTask(ResTask* task) override;
    void NotifyLoader(uint32_t type, void* value) override;
    int32_t WaitForDone(uint32_t timeoutMs) override;
    void WaitResTask(common::AsyncData* data) override;
    void WaitAsyncTask(ResTask* task) override;
    int32_t GetQueuedNames(common::SharedString* names, int32_t max) override;
    uint32_t GetResType(const char* name) override;
    void RegisterResLoader(uint32_t type, IResLoader* loader) override;
    common::AsyncData* LoadResRecorded(const char* name, uint32_t type, int32_t priority, ResTask** task) override;
    common::AsyncData* LoadResSync(const char* name, uint32_t type) override;
    common::AsyncData* LoadRes(const char* name, uint32_t type, int32_t priority, ResTask** task, bool sync) override;
    common::AsyncData* LoadRecordedRequest(const char* name, uint32_t type, int32_t priority,
                                           uint32_t requestId) override;
    void SetFirstFlag(bool value) override { firstFlag = value; }
    bool GetFirstFlag() override { return firstFlag; }
    void SetSecondFlag(bool value) override { secondFlag = value; }
    bool GetSecondFlag() override { return secondFlag; }
    void SetThreadedDeviceResources(bool value) override { threadedDeviceResources = value; }
    bool GetThreadedDeviceResources() override { return threadedDeviceResources; }
    void SetFourthFlag(bool value) override { fourthFlag = value; }
    bool GetFourthFlag() override { return fourthFlag; }
    bool GetFourthAndThreaded() override { return fourthFlag && threadedDeviceResources; }
    void SetResObjectCache(bool enabled) override { resObjectCache.store(enabled); }
    bool IsResObjectCacheEnabled() override { return resObjectCache.load(); }
    void SetDirectCompileShader(bool on) override { directCompileShader.store(on); }
    bool GetDirectCompileShader() override { return directCompileShader.load(); }
    void Lock() override { lock.lock(); }
    void Unlock() override { lock.unlock(); }

private:
    using Guard = std::unique_lock<std::recursive_mutex>;

    static uint32_t WorkerEntry(void* self);
    void WorkerLoop();
    bool OnWorker() const;
    // Takes the entry out of the heap; the caller holds the lock.
    ResTask* TakeEntry(size_t index);
    // Releases a task the loader owns once it is out of the queue.
    static void DropOwned(ResTask* task);
    void WaitWhileRunning(Guard& guard, ResTask* task);

    std::recursive_mutex lock;
    std::condition_variable_any wake;
    std::condition_variable_any done;
    common::Thread worker;
    std::atomic<uint32_t> workerThreadId{0};
    bool running = false;
    bool stopping = false;
    ResTask* waitedFor = nullptr;
    ResTask* runningTask = nullptr;
    uint32_t sequenceCounter = 0;
    uint64_t doneCount = 0;
    std::atomic<int32_t> threadBlockingMs{0};
    std::vector<ResTask*> queue;
    std::map<uint32_t, IResLoader*> loaders;
    bool firstFlag = true;
    bool secondFlag = false;
    bool threadedDeviceResources = true;
    bool fourthFlag = true;
    std::atomic<bool> resObjectCache{true};
    std::atomic<bool> directCompileShader{false};
    IEventRecorder* recorder = nullptr;
    int32_t recorderMode = 0;
};

}  // namespace zubo::game
