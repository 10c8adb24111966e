#pragma once

#include <atomic>
#include <cstdint>

#include "engine/game/async_record_task.h"
#include "engine/python/i_script_task.h"

typedef struct _object PyObject;

namespace zubo::world {

class ISpaceObject;

// Makes a model (resource type 33) or an effect (35) of a resource name on the asynchronous loader's
// worker, so that loading its mesh or description does not stall the frame; the main thread takes the
// object as a script handle once the task is done. Counted: its creator, the loader and the delivery
// event each hold a reference; an object never taken is released with the last one. A cancelled task
// makes nothing.
class SpaceObjectCreationTask final : public common::AsyncRecordTask, public python::IScriptTask {
public:
    static constexpr uint32_t kModelResource = 33;
    static constexpr uint32_t kEffectResource = 35;
    static constexpr int32_t kPending = 65535;

    SpaceObjectCreationTask() { SetRecordDataType(1); }

    // Main thread, before Start.
    void Init(const char* resourceName, int32_t loaderPriority, uint32_t resourceType);
    // 65535 while pending, 0 once done (also when cancelled), -1 when nothing was made.
    int32_t GetProgress() override { return progress.load(std::memory_order_acquire); }
    // Hands the task, with a reference for the loader, to the loader at the task's priority.
    void Start() override;
    // Loader worker: the object of the name.
    int32_t Load() override;
    void SetCancelled() override { cancelled.store(true, std::memory_order_release); }
    bool IsCancelled() override { return cancelled.load(std::memory_order_acquire); }

    // Main thread, once done: the made object marked as the scripts' and wrapped (a new reference), or
    // None; then ClearResult, for the handle owns the object from now on.
    PyObject* GetScriptResult();
    void ClearResult() { result.store(nullptr, std::memory_order_release); }
    ISpaceObject* GetResult() const { return result.load(std::memory_order_acquire); }
    uint32_t GetResourceType() const { return resourceType; }

private:
    ~SpaceObjectCreationTask() override;

    ISpaceObject* MakeModel();
    ISpaceObject* MakeEffect();

    std::atomic<bool> cancelled{false};
    int32_t priority = 5;
    std::atomic<int32_t> progress{kPending};
    uint32_t resourceType = 0;
    std::atomic<ISpaceObject*> result{nullptr};
};

}  // namespace zubo::world
