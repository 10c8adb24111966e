/*
 * Subtracts a stored start from a millisecond clock in 32-bit arithmetic.
 */
#include "engine/utils/timer.h"

#include "engine/utils/elapsed_time.h"

namespace zubo::utils {

Timer::Timer(Clock clock) : clock(clock != nullptr ? clock : common::GetElapsedTimeMs) { Timer::Reset(); }

uint32_t Timer::Now() const { return static_cast<uint32_t>(static_cast<uint64_t>(clock())); }

void Timer::Reset() { start = Now(); }

// Unsigned subtraction survives a wrap: start 4294967290 and now 4 give 10.
double Timer::GetElapsedMs() { return static_cast<double>(Now() - start); }

// Through the virtual call, a Timer2 is judged by its own second start.
bool Timer::CheckElapsed(float limitMs) {
    if (GetElapsedMs() < limitMs) {
        return false;
    }
    Reset();
    return true;
}

Timer2::Timer2(Clock clock) : Timer(clock) { Timer2::Reset(); }

void Timer2::Reset() {
    Timer::Reset();
    start2 = Now();
}

double Timer2::GetElapsedMs() { return static_cast<double>(Now() - start2); }

}  // namespace zubo::utils
