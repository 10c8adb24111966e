#pragma once

#include <cstdint>

namespace zubo::common {

struct LocalTime {
    int32_t year;
    int32_t month;  // 1 to 12
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
};

// Milliseconds of a monotonic clock since the first call.
double GetElapsedTimeMs();
void SleepMs(uint32_t ms);
void ReadLocalTime(LocalTime& out);

}  // namespace zubo::common
