#pragma once

#include <atomic>
#include <cstdint>

namespace zubo::image {

// Held only for a few instructions (taking an object from a pool or giving it back); waiters spin, then pause,
// then yield, then sleep for a millisecond at a time.
class SpinLock {
public:
    void lock();
    void unlock() { word.store(0, std::memory_order_release); }

private:
    std::atomic<uint32_t> word{0};
};

}  // namespace zubo::image
