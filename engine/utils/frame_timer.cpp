/*
 * Lets frame timers read time through one installed function, held in an atomic pointer.
 */
#include "engine/utils/frame_timer.h"

#include <atomic>

namespace zubo::utils {
namespace {

std::atomic<GameTimeFunction> g_gameTime{nullptr};

}  // namespace

void SetGameTimeFunction(GameTimeFunction function) { g_gameTime.store(function); }

double GetGameTimeMs() {
    GameTimeFunction function = g_gameTime.load();
    return function != nullptr ? function() : 0.0;
}

FrameTimer::FrameTimer() { Reset(); }

bool FrameTimer::CheckElapsed(float limitMs) {
    if (GetElapsedMs() < limitMs) {
        return false;
    }
    // Restarts from the current time, dropping any overshoot: a 100 ms limit first checked at 130
    // ms counts again from 130.
    Reset();
    return true;
}

}  // namespace zubo::utils
