/*
 * Builds a closable event from two flags guarded by one mutex. Signals do not add up: two Sets
 * before a Wait let one wait through.
 */
#include "engine/utils/event.h"

#include <chrono>

namespace zubo::common {

bool Event::Set() {
    std::lock_guard<std::mutex> lock(mutex);
    if (closed) {
        return false;
    }
    signalled = true;
    signal.notify_one();
    return true;
}

int Event::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    // Rechecked after each wake-up, so a spurious one does not end the wait.
    auto settled = [this] { return signalled || closed; };
    if (timeoutMs == kWaitInfinite) {
        signal.wait(lock, settled);
    } else if (!signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), settled)) {
        return 1;
    }
    if (closed) {
        return -1;
    }
    // Cleared under the lock, so no second waiter sees the same signal.
    signalled = false;
    return 0;
}

bool Event::Wait() { return Wait(kWaitInfinite) == 0; }

void Event::Close() {
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    signalled = false;
    signal.notify_all();
}

}  // namespace zubo::common
