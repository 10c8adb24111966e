/*
 * Turns processor cycle counts into milliseconds and seconds by two rates shared by the whole
 * process. The rates are measured once, by reading the cycle counter and the monotonic clock on
 * both sides of a sleep, and call_once makes other threads wait until both are set.
 */
#include "engine/utils/timer3.h"

#include <x86intrin.h>

#include <ctime>
#include <mutex>

#include "engine/utils/elapsed_time.h"

namespace zubo::utils {
namespace {

// The performance counter of this platform: the monotonic clock in nanoseconds.
constexpr uint64_t kCounterFrequency = 1000000000ull;
constexpr uint32_t kCalibrationMs = 100;

std::once_flag g_calibrated;
double g_cyclesPerMs = 0.0;
double g_cyclesPerSecond = 0.0;

uint64_t ReadPerformanceCounter() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * kCounterFrequency + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

// A counter passed in replaces only the timer's readings; calibration still reads the processor's
// own, so elapsed counts are divided by that rate.
Timer3::Timer3(CycleCounter counter) : counter(counter != nullptr ? counter : ReadTimeStampCounter) {
    std::call_once(g_calibrated, Calibrate);
    Reset();
}

double Timer3::GetElapsedMs() { return static_cast<double>(counter() - start) / g_cyclesPerMs; }

double Timer3::GetElapsedSeconds() { return static_cast<double>(counter() - start) / g_cyclesPerSecond; }

bool Timer3::CheckElapsed(float limitMs) {
    if (GetElapsedMs() < limitMs) {
        return false;
    }
    Reset();
    return true;
}

uint64_t Timer3::ReadTimeStampCounter() { return __rdtsc(); }

double Timer3::CyclesPerMs() {
    std::call_once(g_calibrated, Calibrate);
    return g_cyclesPerMs;
}

double Timer3::CyclesPerSecond() {
    std::call_once(g_calibrated, Calibrate);
    return g_cyclesPerSecond;
}

uint64_t Timer3::ComputeCyclesPerSecond(uint64_t elapsedCycles, uint64_t frequency, uint64_t elapsedTicks) {
    if (elapsedTicks == 0) {
        return 0;
    }
    // The product can exceed 64 bits, hence the wider type. With 300000000 cycles in 100000000
    // ticks at 1000000000 ticks per second, the result is 3000020000.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(elapsedCycles + 2000) * frequency;
    return static_cast<uint64_t>(scaled / elapsedTicks);
}

void Timer3::Calibrate() {
    // Both pairs are read in the same order, so the delay between the two reads largely cancels
    // out.
    const uint64_t ticks0 = ReadPerformanceCounter();
    const uint64_t cycles0 = ReadTimeStampCounter();
    common::SleepMs(kCalibrationMs);
    const uint64_t ticks1 = ReadPerformanceCounter();
    const uint64_t cycles1 = ReadTimeStampCounter();
    const uint64_t perSecond = ComputeCyclesPerSecond(cycles1 - cycles0, kCounterFrequency, ticks1 - ticks0);
    // Rounds to a whole number of cycles: 3000020000 per second gives 3000020 per millisecond.
    g_cyclesPerMs = static_cast<double>((perSecond + 500) / 1000);
    g_cyclesPerSecond = static_cast<double>(static_cast<float>(perSecond));
}

}  // namespace zubo::utils
