/*
 * Turns elapsed milliseconds into fixed steps: Advance fills an accumulator and GrantStep draws on
 * it until it is zero or less.
 */
#include "engine/battle/frame_clock.h"

#include <cmath>

#include "engine/battle/battle_log.h"
#include "engine/battle/truncation.h"

namespace zubo::game {

void FrameClock::Advance(float elapsedMs) {
    float counted = elapsedMs >= 0.0f ? elapsedMs : 0.0f;
    if (counted > kMaxElapsedPerCall) {
        counted = kMaxElapsedPerCall;
    }
    elapsed_ += static_cast<uint32_t>(TruncateToInt32(counted));
    const float amount = static_cast<float>(frameRate_) * counted;
    // Rounds up, while the elapsed time drops fractions: 16.25 ms at rate 30 adds 488 here but 16
    // there.
    accumulator_ += TruncateToInt32(std::ceil(static_cast<double>(amount)));
}

bool FrameClock::GrantStep() {
    if (accumulator_ <= 0) {
        return false;
    }
    // May go negative, carrying the debt forward: 20 becomes -980.
    accumulator_ -= 1000;
    return true;
}

void FrameClock::SetFrameRate(int32_t rate) {
    if (rate < kMinFrameRate || rate > kMaxFrameRate) {
        const int32_t kept = rate < kMinFrameRate ? kMinFrameRate : kMaxFrameRate;
        BattleLog(kBattleLogRejected, "frame rate %d out of range, using %d", rate, kept);
        rate = kept;
    }
    frameRate_ = rate;
}

}  // namespace zubo::game
