#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/game/async_record_task.h"
#include "engine/math3d/bounding_box.h"

namespace zubo::game {
class IAsyncLoader;
}

namespace zubo::world {

class SceneLoadMgr;

// A scene's asynchronous task: Load runs on a loader thread and touches only the task; the load manager
// finishes it on the main thread in submission order (OnLoaded, or the failure report). The result word
// is 65535 until Load has run, then 0 (also when cancelled) or -1; counted like every recorded task.
class SceneAsyncTask : public common::AsyncRecordTask {
public:
    static constexpr int32_t kPending = 65535;
    static constexpr uint32_t kRecordDataType = 7;
    static constexpr int32_t kDefaultPriority = 2;

    SceneAsyncTask();

    // Loader thread: nothing is read once cancelled.
    int32_t Load() final;
    int32_t GetResultWord() const { return resultWord.load(std::memory_order_acquire); }
    // Main thread, once the result word is negative.
    virtual void ReportFailure() = 0;
    // Main thread, once the result word is 0.
    virtual void OnLoaded(SceneLoadMgr& mgr) = 0;
    // What the task loads ("vis2_-3", a chunk's name, an area's name).
    virtual const std::string& GetLoadName() const = 0;

    // Main thread: the result is dropped when the task completes.
    void Cancel() { cancelled.store(true, std::memory_order_release); }
    bool IsCancelled() const { return cancelled.load(std::memory_order_acquire); }
    void SetPriority(int32_t value) { priority = value; }
    int32_t GetPriority() const { return priority; }
    // Hands the task, with a reference for it, to the loader; without one it loads here and now.
    void Submit(game::IAsyncLoader* loader);

    math3d::BoundingBox box;
    math3d::BoundingBox worldBox;
    int32_t id = -1;

protected:
    ~SceneAsyncTask() override = default;
    // Loader thread: 0 on success, -1 on failure.
    virtual int32_t Run() = 0;
    std::atomic<int32_t> resultWord{kPending};

private:
    std::atomic<bool> cancelled{false};
    int32_t priority = kDefaultPriority;
};

}  // namespace zubo::world
