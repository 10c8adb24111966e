#pragma once

#include <atomic>
#include <cstdint>

#include "engine/game/async_data.h"

namespace zubo::common {

// A counted asynchronous task whose request and result the event recorder can keep. It is busy (1)
// from its construction until its Load has run on a worker, which publishes the end by two atomic
// stores: the busy word becomes 0, then the optional completion flag becomes 1.
class AsyncRecordTask : public AsyncData {
public:
    AsyncRecordTask() = default;
    explicit AsyncRecordTask(const SharedString& name) : AsyncData(name) {}

    // 0 once Load has run: an event waiting for the task is ready then.
    int32_t GetProgress() override { return TraceProgress(busy.load(std::memory_order_acquire)); }
    // Hands the task, with a reference for it, to the asynchronous loader's worker.
    void Start() override;
    // The game's switch "client"/"AsyncTaskDebug", read once: progress questions are logged at level -10.
    static bool IsProgressTraced();
    // Tests set it; -1 reads the option again on the next question.
    static void SetProgressTraced(int32_t traced);
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    // The last release deletes the task.
    void Release() override;

    // A byte set to 1 when Load has finished; the byte must outlive the task's Load.
    void SetCompletionFlag(std::atomic<uint8_t>* flag) { completionFlag = flag; }
    int32_t GetRecordId() const { return recordId; }
    void SetRecordId(int32_t id) { recordId = id; }
    uint32_t GetRecordDataType() const { return recordDataType; }

protected:
    ~AsyncRecordTask() override = default;

    // The first step of a Load that shows its run: the busy word is -1 until Finish, so that an owner can
    // tell a running task from a queued one.
    void MarkRunning() { busy.store(-1, std::memory_order_release); }
    // The last step of Load: clears the busy word, then sets the completion flag.
    void Finish();
    void SetRecordDataType(uint32_t type) { recordDataType = type; }
    // The line of a start, at level -10; Start calls it before it submits the task.
    void LogStart();
    // Logs the progress a question answers when the switch is on; answers it.
    int32_t TraceProgress(int32_t progress);

private:
    std::atomic<int32_t> references{1};
    std::atomic<int32_t> busy{1};
    std::atomic<uint8_t>* completionFlag = nullptr;
    uint32_t recordDataType = 5;
    int32_t recordId = -1;
};

}  // namespace zubo::common
