#pragma once

#include <atomic>
#include <cstdint>

namespace zubo::utils {

// One word, held for a few instructions. Between failed tries n (from 0) it backs off: below 4
// it retries at once, to 15 it pauses the processor, to 31 it yields, then it sleeps 1 ms.
class SpinLock {
public:
    void lock();
    void unlock() { word.store(0, std::memory_order_release); }

private:
    std::atomic<uint32_t> word{0};
};

}  // namespace zubo::utils
