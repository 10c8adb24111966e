#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/game/async_data.h"

namespace zubo::render {
class IDeviceResource;
}

namespace zubo::game {

class AsyncLoader;

// The queue entry that loads one data object on the asynchronous loader's worker.
class ResTask final : public common::AsyncData {
public:
    static constexpr int32_t kDefaultPriority = 5;

    // The task does not own the data object unless told so; an owned one is released with it.
    ResTask(AsyncLoader& loader, common::AsyncData* data, int32_t priority, bool destroyAfterRunning,
            bool ownsData = false);

    // 1 while the data is idle or loading, else its last result code (0 loaded, below 0 failed).
    int32_t GetProgress() override;
    // Posts the task to its loader.
    void Start() override;
    // Loads the data object on this thread.
    int32_t Load() override;
    void Release() override;
    // True when the key is the data object.
    bool Matches(const void* key) override { return key != nullptr && key == data; }
    const common::SharedString& GetName() override;

    common::AsyncData* GetData() const { return data; }
    int32_t GetPriority() const { return priority; }
    int32_t GetSequence() const { return sequence; }
    void SetSequence(int32_t value) { sequence = value; }
    bool IsDestroyAfterRunning() const { return destroyAfterRunning; }
    bool IsCancelled() const { return cancelled.load(); }
    void SetCancelled() { cancelled = true; }
    // The recorder mode and request id of a recorded request.
    void SetRecord(int32_t mode, uint32_t id) {
        recorderMode = mode;
        recordId = id;
    }
    int32_t GetRecorderMode() const { return recorderMode; }
    uint32_t GetRecordId() const { return recordId; }
    std::vector<render::IDeviceResource*>& DeviceResources() { return deviceResources; }

private:
    ~ResTask() override;
    int32_t ReplayedProgress();

    AsyncLoader& loader;
    bool destroyAfterRunning;
    bool ownsData;
    // Set by the game thread while the worker may be running the task.
    std::atomic<bool> cancelled{false};
    std::vector<render::IDeviceResource*> deviceResources;
    int32_t priority;
    int32_t sequence = -1;
    common::AsyncData* data;
    int32_t recorderMode = 0;
    uint32_t recordId = 0;
    bool replyRecorded = false;
};

}  // namespace zubo::game
