#include "engine/crashreport/local_time.h"

#include <limits>

#include "engine/crashreport/safe_format.h"

namespace zubo::crashreport {
namespace {

constexpr time_t kDay = 86400;
// How far ahead a snapshot looks for the zone's next change.
constexpr int kSnapshotDays = 400;

int32_t OffsetAt(time_t instant) {
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) {
        return 0;
    }
    return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace

LocalTime LocalTimeWithOffset(time_t instant, int32_t utcOffsetSeconds) {
    // Days to civil date over the proleptic Gregorian calendar, in 400-year eras.
    const int64_t shifted = static_cast<int64_t>(instant) + utcOffsetSeconds;
    int64_t days = shifted / kDay;
    int64_t seconds = shifted % kDay;
    if (seconds < 0) {
        seconds += kDay;
        --days;
    }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    LocalTime time;
    time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(seconds / 3600);
    time.minute = static_cast<int>(seconds / 60 % 60);
    time.second = static_cast<int>(seconds % 60);
    time.utcOffsetSeconds = utcOffsetSeconds;
    return time;
}

LocalTime LocalTimeAt(time_t instant) { return LocalTimeWithOffset(instant, OffsetAt(instant)); }

void FormatIsoTime(const LocalTime& time, char* out, size_t capacity) {
    const int32_t offset = time.utcOffsetSeconds;
    const int32_t magnitude = (offset < 0 ? -offset : offset) / 60;
    SafeFormat(out, capacity, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day, time.hour,
               time.minute, time.second, offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

std::string FormatLocalTimeIso(time_t instant) {
    char text[40];
    FormatIsoTime(LocalTimeAt(instant), text, sizeof(text));
    return text;
}

std::string FormatLocalTimeIso() { return FormatLocalTimeIso(std::time(nullptr)); }

void FormatLogStamp(const LocalTime& time, char* out, size_t capacity) {
    SafeFormat(out, capacity, "[%04d/%02d/%02d %02d:%02d:%02d]  ", time.year, time.month, time.day, time.hour,
               time.minute, time.second);
}

ZoneSnapshot ZoneSnapshot::Take(time_t now) {
    ZoneSnapshot snapshot;
    snapshot.offsetBefore = OffsetAt(now);
    snapshot.offsetAfter = snapshot.offsetBefore;
    snapshot.change = std::numeric_limits<time_t>::max();
    for (int day = 1; day <= kSnapshotDays; ++day) {
        const time_t probe = now + day * kDay;
        const int32_t offset = OffsetAt(probe);
        if (offset == snapshot.offsetBefore) {
            continue;
        }
        // The change lies within the day before the probe: halve down to the second.
        time_t unchanged = probe - kDay;
        time_t changed = probe;
        while (changed - unchanged > 1) {
            const time_t middle = unchanged + (changed - unchanged) / 2;
            (OffsetAt(middle) == snapshot.offsetBefore ? unchanged : changed) = middle;
        }
        snapshot.change = changed;
        snapshot.offsetAfter = offset;
        break;
    }
    return snapshot;
}

LocalTime ZoneSnapshot::LocalTimeAt(time_t instant) const {
    return LocalTimeWithOffset(instant, instant < change ? offsetBefore : offsetAfter);
}

}  // namespace zubo::crashreport
