#include "engine/voice/recognition/recognize_async_data.h"

#include <utility>

namespace zubo::voice {

RecognizeAsyncData::RecognizeAsyncData(IVoiceRecognizer& recognizer, RecognizeRequest request)
    : common::AsyncData(common::SharedString(recognizer.GetServiceUrl().c_str())),
      recognizer(recognizer),
      request(std::move(request)) {}

int32_t RecognizeAsyncData::Load() {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (cancelled)
            return -1;
        running = true;
    }
    RecognizeOutcome& outcome = result.outcome;
    recognizer.Recognize(request, outcome.errorNumber, outcome.message, outcome.results);
    {
        std::lock_guard<std::mutex> guard(lock);
        running = false;
        pending.store(false, std::memory_order_release);
    }
    finished.notify_all();
    return outcome.errorNumber < 0 ? -1 : 0;
}

void RecognizeAsyncData::Cancel() {
    std::lock_guard<std::mutex> guard(lock);
    cancelled = true;
}

void RecognizeAsyncData::WaitUntilStopped() {
    std::unique_lock<std::mutex> guard(lock);
    finished.wait(guard, [this] { return !running; });
}

void RecognizeAsyncData::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

}  // namespace zubo::voice
