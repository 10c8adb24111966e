/*
 * Splits a millisecond reading into whole seconds and leftover microseconds. The reading comes
 * from the installed source, or from the engine's elapsed-time counter when none is set.
 */
#include "engine/mirel2d/mirel/base/clock.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/utils/elapsed_time.h"

namespace mirel2d {
namespace {

ClockSource& Source() {
    // Allocated once and never deleted, so the clock can still be read while other statics are
    // being destroyed.
    static ClockSource* source = new ClockSource();
    return *source;
}

bool ReadMilliseconds(double& milliseconds) {
    const ClockSource& source = Source();
    if (!source) {
        milliseconds = zubo::common::GetElapsedTimeMs();
        return true;
    }
    return source(milliseconds);
}

}  // namespace

void setClockSource(ClockSource source) { Source() = std::move(source); }

int gettimeofday(timeval* time, void* /*zone*/) {
    if (time == nullptr) {
        return 0;
    }
    double milliseconds = 0.0;
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int32_t>::max()) * 1000.0;
    // Every check precedes the first write, and the upper limit keeps the seconds within int32_t.
    if (!ReadMilliseconds(milliseconds) || !std::isfinite(milliseconds) || milliseconds < 0.0 ||
        milliseconds >= kLimit) {
        return -1;
    }
    const double seconds = std::floor(milliseconds / 1000.0);
    time->tv_sec = static_cast<int32_t>(seconds);
    // For 1234.5 ms the seconds are 1, and 1234500 - 1000000 leaves 234500 microseconds.
    time->tv_usec = static_cast<int32_t>(milliseconds * 1000.0 - seconds * 1000000.0);
    return 0;
}

}  // namespace mirel2d
