#pragma once

#include "engine/utils/i_timer.h"

namespace zubo::utils {

// Where frame timers read the game's time (milliseconds); the game object installs it.
using GameTimeFunction = double (*)();
// Null (the default) reads 0, so frame timers stand still while no game runs.
void SetGameTimeFunction(GameTimeFunction function);
double GetGameTimeMs();

// Measures the game's own time rather than the clock on the wall.
class FrameTimer final : public ITimer {
public:
    FrameTimer();

    void Reset() override { start = GetGameTimeMs(); }
    double GetElapsedMs() override { return GetGameTimeMs() - start; }
    double GetElapsedSeconds() override { return GetElapsedMs() / 1000.0; }
    bool CheckElapsed(float limitMs) override;
    void Release() override { delete this; }

private:
    double start = 0.0;
};

}  // namespace zubo::utils
