#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/world/model_objects/space_object_creation_task.h"

namespace zubo::common {
class AsyncData;
}

namespace zubo::world {

class ISpaceObject;

// The background load of one bound object of a skinned model, on the creation task's parts (its
// counts, progress, cancelled byte, name and start): the data of the file a socket's entry names
// loads on the asynchronous loader's worker through the world's object maker, and the object is made
// of it on the main thread. A cancelled task loads nothing, and its event drops what it loaded.
class LoadBoundObjectTask final : public SpaceObjectCreationTask {
public:
    LoadBoundObjectTask() = default;

    // Main thread, before Start: the file of the model's socket entry, at the world's priority.
    void Fill(const char* path, uint16_t socketIndex, uint16_t objectIndex);
    // Without a loader the task fails at once.
    void Start() override;

    // Main thread. A task the loader dropped unrun is finished here.
    void Cancel(bool droppedUnrun);
    bool IsCancelled() const { return SpaceObjectCreationTask::IsCancelled(); }
    // Main thread, once loaded: the object made of the loaded data (null when the load failed or was
    // cancelled, or the object cannot be made); the data goes.
    ISpaceObject* MakeObject();
    // The loaded data, never claimed, goes.
    void DropResult();
    bool HasResult() const { return loaded.load(std::memory_order_acquire) != nullptr; }

    uint16_t GetSocket() const { return socket; }
    uint16_t GetObject() const { return object; }
    uint32_t GetKey() const { return uint32_t{socket} << 16 | object; }

protected:
    ISpaceObject* Make() override;
    // A sound event needs no data: it is made on the main thread all the same.
    bool SucceededWithoutObject() const override;

private:
    ~LoadBoundObjectTask() override;

    std::string path;
    uint16_t socket = 0;
    uint16_t object = 0;
    std::atomic<common::AsyncData*> loaded{nullptr};
};

}  // namespace zubo::world
