#pragma once

#include <cstdint>
#include <functional>

namespace mirel2d {

struct timeval {
    int32_t tv_sec;
    int32_t tv_usec;
};

// Where the toolkit reads the time: milliseconds of a monotonic counter, false when it cannot
// be read. The engine's elapsed-time clock unless a test installs its own.
using ClockSource = std::function<bool(double& milliseconds)>;
// An empty source puts the engine's clock back.
void setClockSource(ClockSource source);

// Fills the record from the clock; the second argument is ignored. Answers 0, or -1 when the
// clock could not be read (the record is then unchanged).
int gettimeofday(timeval* time, void* zone);

}  // namespace mirel2d
