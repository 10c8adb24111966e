#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zubo::common {

// Passed as a time-out, waits without a limit.
inline constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;

// Auto-reset: each Set lets exactly one waiter through.
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Set();
    // 0 signalled, 1 time-out, -1 failure (the event was closed).
    int Wait(uint32_t timeoutMs);
    bool Wait();
    // Later waits fail; current waiters are woken with a failure.
    void Close();

private:
    std::mutex mutex;
    std::condition_variable signal;
    bool signalled = false;
    bool closed = false;
};

}  // namespace zubo::common
