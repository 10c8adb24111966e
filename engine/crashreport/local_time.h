#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace zubo::crashreport {

// A local date and time with the offset from UTC in force then.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int32_t utcOffsetSeconds = 0;
};

// The local time at the instant by the system's zone rules (TZ).
LocalTime LocalTimeAt(time_t instant);
// The time at instant + offset, as a crashing thread may compute it: no zone data, no locks.
LocalTime LocalTimeWithOffset(time_t instant, int32_t utcOffsetSeconds);

// "2024-05-01T13:45:10+08:00": the offset as it is, half hours and daylight saving included.
// out holds at least 32 bytes.
void FormatIsoTime(const LocalTime& time, char* out, size_t capacity);
std::string FormatLocalTimeIso(time_t instant);
std::string FormatLocalTimeIso();
// "[2024/05/01 13:45:10]  ", the reporter's log stamp ("[%Y/%m/%d %X]  " in the C locale). out holds
// at least 32 bytes.
void FormatLogStamp(const LocalTime& time, char* out, size_t capacity);

// The zone's offset now and at its next change within about a year, taken ahead of a crash so that
// the crash path reads local times without zone data.
class ZoneSnapshot {
public:
    static ZoneSnapshot Take(time_t now);

    LocalTime LocalTimeAt(time_t instant) const;
    // Whether the next change has passed, so that a new snapshot is due.
    bool IsStale(time_t now) const { return now >= change; }

private:
    int32_t offsetBefore = 0;
    int32_t offsetAfter = 0;
    time_t change = 0;
};

}  // namespace zubo::crashreport
