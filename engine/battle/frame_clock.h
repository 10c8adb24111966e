#pragma once

#include <cstdint>

namespace zubo::game {

// A battlefield's fixed-step clock: it counts frame rate x milliseconds, and each step costs 1000.
class FrameClock {
public:
    static constexpr int32_t kDefaultFrameRate = 30;
    static constexpr int32_t kMinFrameRate = 1;
    static constexpr int32_t kMaxFrameRate = 1000;
    // Milliseconds one call counts at most; the rest of a stall is dropped.
    static constexpr float kMaxElapsedPerCall = 500.0f;

    // Negative and not-a-number times count as 0.
    void Advance(float elapsedMs);
    // Takes one step's worth from the accumulator when it holds more than nothing.
    bool GrantStep();
    // Keeps the rate within 1 to 1000 (a log line when it had to): a step lasts 1000 / rate ms.
    void SetFrameRate(int32_t rate);

    int32_t FrameRate() const { return frameRate_; }
    int32_t Accumulator() const { return accumulator_; }
    uint32_t ElapsedTime() const { return elapsed_; }

private:
    int32_t frameRate_ = kDefaultFrameRate;
    int32_t accumulator_ = -1000;
    uint32_t elapsed_ = 0;
};

}  // namespace zubo::game
