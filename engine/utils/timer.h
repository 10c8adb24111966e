#pragma once

#include <cstdint>

#include "engine/utils/i_timer.h"

namespace zubo::utils {

// Measures whole milliseconds of the engine clock, wrapping with its 32-bit start.
class Timer : public ITimer {
public:
    using Clock = double (*)();

    explicit Timer(Clock clock = nullptr);

    void Reset() override;
    double GetElapsedMs() override;
    double GetElapsedSeconds() override { return GetElapsedMs() / 1000.0; }
    bool CheckElapsed(float limitMs) override;
    void Release() override { delete this; }

protected:
    uint32_t Now() const;

private:
    Clock clock;
    uint32_t start = 0;
};

// A Timer with a second start of its own, reset with the first.
class Timer2 final : public Timer {
public:
    explicit Timer2(Clock clock = nullptr);

    void Reset() override;
    double GetElapsedMs() override;

private:
    uint32_t start2 = 0;
};

}  // namespace zubo::utils
