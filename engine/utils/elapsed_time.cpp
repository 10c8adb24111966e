/*
 * Measures time since a process-wide base, sleeps, and splits the wall clock into local calendar
 * fields. Elapsed time uses the monotonic clock, so setting the system time does not disturb it,
 * while ReadLocalTime follows such changes.
 */
#include "engine/utils/elapsed_time.h"

#include <errno.h>
#include <time.h>

namespace zubo::common {
namespace {

double MonotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

}  // namespace

double GetElapsedTimeMs() {
    static const double base = MonotonicMs();
    return MonotonicMs() - base;
}

void SleepMs(uint32_t ms) {
    // The parts are seconds and nanoseconds: 1500 ms becomes 1 s and 500000000 ns.
    timespec remaining{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep stores the time left, so the loop sleeps only
    // the rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

void ReadLocalTime(LocalTime& out) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The calendar parts change once a second, and localtime_r takes the time-zone lock.
    thread_local time_t partsSecond = -1;
    thread_local tm parts;
    if (now.tv_sec != partsSecond) {
        localtime_r(&now.tv_sec, &parts);
        partsSecond = now.tv_sec;
    }
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    // Taken from the fresh reading, not from the cached parts, as it changes within the second.
    out.millisecond = static_cast<int32_t>(now.tv_nsec / 1000000L);
}

}  // namespace zubo::common
