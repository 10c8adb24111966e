#pragma once

#include <cstdint>

namespace zubo::common {
class AsyncData;
}

namespace zubo::game {

// The asynchronous loader as other modules reach it ("IAsyncLoader_1.2"); the object published
// under that name must be this face of the loader.
class IAsyncLoader {
public:
    virtual ~IAsyncLoader() = default;
    // Takes a queued task out, or waits while it runs; true when it was queued or running.
    virtual bool CancelTask(common::AsyncData* task) = 0;
    // Carries out a recorded request: loads without waiting and answers the task (null when
    // there is none) marked with the recorder mode and the request id; the caller posts it.
    virtual common::AsyncData* LoadRecordedRequest(const char* name, uint32_t type, int32_t priority,
                                                   uint32_t requestId) = 0;
};

}  // namespace zubo::game
