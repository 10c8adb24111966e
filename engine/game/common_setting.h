#pragma once

#include <cstdint>

namespace zubo::game {

// The shared settings block the game owns and publishes as "COMMON_SETTING".
struct CommonSetting {
    // Three switches whose readers live in other modules.
    bool first = true;
    bool second = true;
    bool third = false;
    // The thread watched for blocking; 0 until start-up completes.
    uint32_t blockingWatchThread = 0;
    // Milliseconds a blocking wait may last before it is reported.
    int32_t threadBlockingMs = 10;
    uint32_t reserved = 0;
};

}  // namespace zubo::game
