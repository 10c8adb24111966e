#pragma once

#include <cstdint>
#include <vector>

namespace zubo::voice {

class RecognizeAsyncData;

// The recognitions handed to the asynchronous loader and not done yet, so that the module's release
// can take them off the loader and wait for those that run before the recognizers go. Main thread.
// All are cancelled before any is waited for: while the worker ends one it may begin the next.
class RecognitionQueue {
public:
    RecognitionQueue() = default;
    ~RecognitionQueue();
    RecognitionQueue(const RecognitionQueue&) = delete;
    RecognitionQueue& operator=(const RecognitionQueue&) = delete;

    // Gives the data the next request id (from 1) and queues it on the loader; false, and nothing
    // queued, without a loader.
    bool Queue(RecognizeAsyncData* data);
    // Every recognition queued is taken off the loader, and none begins any more.
    void CancelAll();
    // Returns once none of them runs (their requests stopped first make that quick), and forgets them.
    void WaitAll();

private:
    void ForgetDone();

    int32_t lastId = 0;
    std::vector<RecognizeAsyncData*> running;
};

}  // namespace zubo::voice
