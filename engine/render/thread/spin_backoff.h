#pragma once

#include <chrono>
#include <thread>

namespace zubo::device {

// A waiting thread spins a little, then yields, then sleeps: on two cores a spinning producer would
// starve the render thread and the driver's threads.
class SpinBackoff {
public:
    // Past spinning and yielding: a waiter with something to sleep on should sleep on it now.
    bool ShouldSleep() const { return passes >= kSpins + kYields; }
    void Reset() { passes = 0; }

    void Pause() {
        if (passes < kSpins) {
            __builtin_ia32_pause();
        } else if (passes < kSpins + kYields) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ++passes;
    }

private:
    static constexpr unsigned kSpins = 64;
    static constexpr unsigned kYields = 64;
    unsigned passes = 0;
};

}  // namespace zubo::device
