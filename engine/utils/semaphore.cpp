#include "engine/utils/semaphore.h"

#include <chrono>

namespace zubo::common {

Semaphore::Semaphore(int32_t initialCount)
    : count(initialCount < 0 ? 0 : (initialCount > kMaxCount ? kMaxCount : initialCount)) {}

bool Semaphore::Release() {
    std::lock_guard<std::mutex> lock(mutex);
    if (count >= kMaxCount) {
        return false;
    }
    ++count;
    available.notify_one();
    return true;
}

int Semaphore::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    auto admitted = [this] { return count > 0; };
    if (timeoutMs == kWaitInfinite) {
        available.wait(lock, admitted);
    } else if (!available.wait_for(lock, std::chrono::milliseconds(timeoutMs), admitted)) {
        return 1;
    }
    --count;
    return 0;
}

bool Semaphore::Wait() { return Wait(kWaitInfinite) == 0; }

}  // namespace zubo::common
