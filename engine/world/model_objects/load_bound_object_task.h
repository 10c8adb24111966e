#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/game/async_data.h"

namespace zubo::world {

class ISpaceObject;

// The background load of one bound object of a skinned model: the data of the file a socket's entry
// names loads on the asynchronous loader's worker, and the object is made of it on the main thread.
// Counted: its creator, the loader and the completion event each hold a reference; data never
// claimed is released with the last one. A cancelled task loads nothing, and its event drops what
// it loaded.
class LoadBoundObjectTask final : public common::AsyncData {
public:
    static constexpr int32_t kPriority = 3;

    LoadBoundObjectTask() = default;

    // Main thread, before Start: the file of the model's socket entry.
    void Fill(const char* path, uint16_t socketIndex, uint16_t objectIndex);
    // 1 while pending, 0 once done (also when cancelled), -1 when nothing was loaded.
    int32_t GetProgress() override { return progress.load(std::memory_order_acquire); }
    // Hands the task to the asynchronous loader, which takes a reference.
    void Start() override;
    // Loader worker.
    int32_t Load() override;
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;

    // Main thread. A task the loader dropped unrun is finished here.
    void Cancel(bool droppedUnrun);
    bool IsCancelled() const { return cancelled.load(std::memory_order_acquire); }
    // Main thread, once loaded: the object made of the loaded data (null when the load failed or was
    // cancelled, or the object cannot be made); the data goes.
    ISpaceObject* MakeObject();
    // The loaded data, never claimed, goes.
    void DropResult();
    bool HasResult() const { return result.load(std::memory_order_acquire) != nullptr; }

    uint16_t GetSocket() const { return socket; }
    uint16_t GetObject() const { return object; }
    uint32_t GetKey() const { return uint32_t{socket} << 16 | object; }

private:
    ~LoadBoundObjectTask() override;

    std::string path;
    uint16_t socket = 0;
    uint16_t object = 0;
    std::atomic<bool> cancelled{false};
    std::atomic<int32_t> progress{1};
    std::atomic<int32_t> references{1};
    std::atomic<common::AsyncData*> result{nullptr};
};

}  // namespace zubo::world
