#pragma once

#include <atomic>
#include <cstdint>

#include "engine/game/async_record_task.h"

namespace zubo::world {

class ISpaceObject;

// Makes a model (resource type 33) or an effect (35) of a resource name on the asynchronous loader's
// worker, so that loading its mesh or description does not stall the frame; the main thread takes the
// object once the task is done. Counted: its creator, the loader and the delivery event each hold a
// reference; an object never taken is released with the last one. A cancelled task makes nothing.
class SpaceObjectCreationTask : public common::AsyncRecordTask {
public:
    static constexpr uint32_t kModelResource = 33;
    static constexpr uint32_t kEffectResource = 35;
    static constexpr int32_t kPending = 65535;
    // The world's own creations (socket objects, bound objects) load at this priority.
    static constexpr int32_t kWorldPriority = 3;

    SpaceObjectCreationTask() { SetRecordDataType(1); }

    // Main thread, before Start.
    void Init(const char* resourceName, int32_t loaderPriority, uint32_t resourceType);
    // 65535 while pending, 0 once done (also when cancelled), -1 when nothing was made.
    int32_t GetProgress() override;
    // Hands the task, with a reference for the loader, to the loader at the task's priority.
    void Start() override;
    // Loader worker: the object of the name. The state becomes loaded or failed with the progress.
    int32_t Load() override;
    // Written by the main thread, read by the worker before the work and by the delivery.
    void SetCancelled() { cancelled.store(true, std::memory_order_release); }
    bool IsCancelled() const { return cancelled.load(std::memory_order_acquire); }

    // Main thread, once done: the made object, which the caller takes over with TakeResult.
    ISpaceObject* GetResult() const { return result.load(std::memory_order_acquire); }
    void ClearResult() { result.store(nullptr, std::memory_order_release); }
    ISpaceObject* TakeResult() { return result.exchange(nullptr, std::memory_order_acq_rel); }
    // Releases an object never taken, through its node when it has one.
    void DropResult();
    uint32_t GetResourceType() const { return resourceType; }
    int32_t GetPriority() const { return priority; }

    // The resource type of a socket entry's path: 35 for ".sfx", 0 for a sound event ("a.fev:b"), else 33.
    static uint32_t ResourceTypeOfPath(const char* path);

protected:
    ~SpaceObjectCreationTask() override;

    // The work of Load on the worker; its result goes to the result slot.
    virtual ISpaceObject* Make();
    // Whether the work succeeded though it made no object (a load of data only).
    virtual bool SucceededWithoutObject() const { return false; }
    void SetProgress(int32_t value) { progress.store(value, std::memory_order_release); }

private:
    ISpaceObject* MakeModel();
    ISpaceObject* MakeEffect();

    std::atomic<bool> cancelled{false};
    int32_t priority = 5;
    std::atomic<int32_t> progress{kPending};
    uint32_t resourceType = 0;
    std::atomic<ISpaceObject*> result{nullptr};
};

}  // namespace zubo::world
