/*
 * Reads time from the process clocks and sleeps, with the engine clock standing in when the
 * utilities service is absent.
 */
#include "engine/game/frame_clock.h"

#include <thread>

#include "engine/game/engine_interfaces.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/i_utils.h"

namespace zubo::game {

SystemFrameClock& SystemFrameClock::Instance() {
    static SystemFrameClock clock;
    return clock;
}

// Going through 64 bits makes the value wrap: 4294967297 ms reads as 1, where a direct cast from
// double would be undefined.
uint32_t SystemFrameClock::NowMs() { return static_cast<uint32_t>(static_cast<uint64_t>(common::GetElapsedTimeMs())); }

double SystemFrameClock::UtilitiesMs() {
    if (auto* utils = GetEngineInterface<utils::IUtils>(EngineInterface::kUtils))
        return utils->GetTimeMs();
    return common::GetElapsedTimeMs();
}

void SystemFrameClock::Sleep(uint32_t ms) {
    if (ms == 0)
        std::this_thread::yield();
    else
        common::SleepMs(ms);
}

}  // namespace zubo::game
