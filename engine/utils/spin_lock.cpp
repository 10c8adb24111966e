#include "engine/utils/spin_lock.h"

#include <chrono>
#include <thread>

namespace zubo::utils {

void SpinLock::lock() {
    for (unsigned attempt = 0; word.exchange(1, std::memory_order_acquire) != 0; ++attempt) {
        if (attempt < 4) {
            continue;
        }
        if (attempt < 16) {
            __builtin_ia32_pause();
        } else if (attempt < 32) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

}  // namespace zubo::utils
