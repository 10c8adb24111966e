#pragma once

#include <cstdint>

namespace zubo::common {
class AsyncData;
class SharedString;
}  // namespace zubo::common

namespace zubo::render {
class IDeviceResource;
}

namespace zubo::game {

class IResLoader;
class ResTask;

// The asynchronous loader as other modules reach it ("IAsyncLoader_1.2"); the object published
// under that name must be this face of the loader. One worker thread runs the queued tasks,
// highest priority first and, among equal priorities, first posted first.
class IAsyncLoader {
public:
    virtual ~IAsyncLoader() = default;
    // Whether the worker runs: a task queued while it does not waits until it starts.
    virtual bool IsRunning() = 0;
    // Empties the queue; waits while a task runs.
    virtual void ClearQueue() = 0;
    virtual void PostTask(ResTask* task) = 0;
    // Queues another module's task for the worker to load; the loader takes it over and
    // releases it once it ran or was dropped.
    virtual void Submit(common::AsyncData* task, int32_t priority) = 0;
    // The resource is handed to the renderer before the task runs.
    virtual void AppendDeviceResource(ResTask* task, render::IDeviceResource* resource) = 0;
    virtual int32_t GetQueueSize() = 0;
    // Null for an index outside the queue.
    virtual ResTask* GetQueuedTask(int32_t index) = 0;
    virtual ResTask* GetRunningTask() = 0;
    // Takes a queued task out, or waits while it runs; true when it was queued or running.
    virtual bool CancelTask(common::AsyncData* task) = 0;
    // Takes the queued entry of the task (a submitted task's entry too) out and drops it; never
    // waits: false when the task is running, done or unknown.
    virtual bool RemoveTask(common::AsyncData* task) = 0;
    // Takes the task at that queue index out, without releasing it.
    virtual void ClearQueueEntry(int32_t index) = 0;
    // Takes out every queued task whose Matches(key) is true; a running one is marked
    // cancelled and waited for.
    virtual void CancelTasksFor(const void* key) = 0;
    // -1 when not queued.
    virtual int32_t IndexOfTask(ResTask* task) = 0;
    // Hands the value to the loader registered for the type.
    virtual void NotifyLoader(uint32_t type, void* value) = 0;
    // 0 when a task finished, 1 on time-out, -1 on failure.
    virtual int32_t WaitForDone(uint32_t timeoutMs) = 0;
    // Waits until the data is neither idle nor loading. The caller holds the data for the whole wait:
    // a task that owns it may release it as soon as it has run.
    virtual void WaitResTask(common::AsyncData* data) = 0;
    // Waits until the task has run; logs when it is neither queued nor running.
    virtual void WaitAsyncTask(ResTask* task) = 0;
    // The names of up to max queued tasks in the order they would run; answers how many.
    virtual int32_t GetQueuedNames(common::SharedString* names, int32_t max) = 0;
    // HashString of the name's extension ("dir/a.gim" gives the hash of ".gim"); 0 without one.
    virtual uint32_t GetResType(const char* name) = 0;
    // Adds or replaces the loader of a type; the caller keeps ownership.
    virtual void RegisterResLoader(uint32_t type, IResLoader* loader) = 0;
    // Through the event recorder when it records or replays; the caller posts the task.
    virtual common::AsyncData* LoadResRecorded(const char* name, uint32_t type, int32_t priority, ResTask** task) = 0;
    virtual common::AsyncData* LoadResSync(const char* name, uint32_t type) = 0;
    // The data object of the name. With a priority, the task to post comes back through task;
    // with priority 0 the data is loaded before the call returns.
    virtual common::AsyncData* LoadRes(const char* name, uint32_t type, int32_t priority, ResTask** task,
                                       bool sync) = 0;
    // Carries out a recorded request: loads without waiting and answers the task (null when
    // there is none) marked with the recorder mode and the request id; the caller posts it.
    virtual common::AsyncData* LoadRecordedRequest(const char* name, uint32_t type, int32_t priority,
                                                   uint32_t requestId) = 0;
    virtual void SetFirstFlag(bool value) = 0;
    virtual bool GetFirstFlag() = 0;
    virtual void SetSecondFlag(bool value) = 0;
    virtual bool GetSecondFlag() = 0;
    virtual void SetThreadedDeviceResources(bool value) = 0;
    // Whether device resources may be made on the worker (render/EnableThreadedGPURes at start).
    virtual bool GetThreadedDeviceResources() = 0;
    virtual void SetFourthFlag(bool value) = 0;
    virtual bool GetFourthFlag() = 0;
    // Both the fourth flag and threaded device resources.
    virtual bool GetFourthAndThreaded() = 0;
    // Whether the resource loaders may hand out one shared data object per name (on at start).
    virtual void SetResObjectCache(bool enabled) = 0;
    virtual bool IsResObjectCacheEnabled() = 0;
    // Whether the loading threads compile the shaders of what they load themselves (off at start).
    virtual void SetDirectCompileShader(bool on) = 0;
    virtual bool GetDirectCompileShader() = 0;
    // The queue lock; the loader's own operations may be called while it is held, except the
    // waits.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

}  // namespace zubo::game
