#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/voice/i_voice_recognizer.h"
#include "engine/voice/recognition/recognize_reply.h"

namespace zubo::voice {

// One recognition's output, read on the main thread once the work is done.
struct RecognizeResult {
    int32_t id = -1;
    RecognizeOutcome outcome;
};

// One recognition as the asynchronous loader's work: the recognizer's Recognize on a worker, its
// result kept here. Counted: the loader, the event that delivers it and the module's list of
// running recognitions each hold a reference. Once cancelled (the module's release) a load that has
// not begun does nothing; after WaitUntilStopped none runs, so the recognizer may go.
class RecognizeAsyncData final : public common::AsyncData {
public:
    RecognizeAsyncData(IVoiceRecognizer& recognizer, RecognizeRequest request);

    // Pending (1) until the work is done.
    int32_t GetProgress() override { return pending.load(std::memory_order_acquire) ? 1 : 0; }
    // Nothing: the module queues it (RecognitionQueue).
    void Start() override {}
    int32_t Load() override;
    void Release() override;
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }

    // Main thread, after the work is done.
    const RecognizeResult& Result() const { return result; }
    RecognizeResult& Result() { return result; }
    bool IsDone() const { return !pending.load(std::memory_order_acquire); }
    // No load begins after it.
    void Cancel();
    // Returns once no load runs.
    void WaitUntilStopped();

private:
    ~RecognizeAsyncData() override = default;

    IVoiceRecognizer& recognizer;
    const RecognizeRequest request;
    RecognizeResult result;
    std::atomic<bool> pending{true};
    std::atomic<int32_t> references{1};
    std::mutex lock;
    std::condition_variable finished;
    bool cancelled = false;
    bool running = false;
};

}  // namespace zubo::voice
