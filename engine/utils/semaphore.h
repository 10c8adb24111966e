#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/utils/event.h"

namespace zubo::common {

class Semaphore {
public:
    static constexpr int32_t kMaxCount = 999999;

    explicit Semaphore(int32_t initialCount);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Admits one waiter; false when the count is already at its maximum.
    bool Release();
    // 0 admitted, 1 time-out; kWaitInfinite waits without a limit.
    int Wait(uint32_t timeoutMs);
    bool Wait();

private:
    std::mutex mutex;
    std::condition_variable available;
    int32_t count;
};

}  // namespace zubo::common
