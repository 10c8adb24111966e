#pragma once

#include <cstdint>

#include "engine/utils/i_timer.h"

namespace zubo::utils {

// Measures the processor's time-stamp counter against the calibrated cycle rate. The first
// Timer3 of the process calibrates, blocking its thread for 100 ms.
class Timer3 final : public ITimer {
public:
    using CycleCounter = uint64_t (*)();

    explicit Timer3(CycleCounter counter = nullptr);

    void Reset() override { start = counter(); }
    double GetElapsedMs() override;
    double GetElapsedSeconds() override;
    bool CheckElapsed(float limitMs) override;
    void Release() override { delete this; }

    static uint64_t ReadTimeStampCounter();
    static double CyclesPerMs();
    static double CyclesPerSecond();
    // (elapsed cycles + 2000) x counter frequency / elapsed counter ticks, without overflow.
    static uint64_t ComputeCyclesPerSecond(uint64_t elapsedCycles, uint64_t frequency, uint64_t elapsedTicks);

private:
    static void Calibrate();

    CycleCounter counter;
    uint64_t start = 0;
};

}  // namespace zubo::utils
