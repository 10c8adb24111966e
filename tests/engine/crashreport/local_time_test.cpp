#include "engine/crashreport/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"

namespace zubo::crashreport {
namespace {

// Sets TZ for the test and puts the process's zone back after it.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* current = std::getenv("TZ")) {
            previous = current;
            hadZone = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (hadZone) {
            setenv("TZ", previous.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string previous;
    bool hadZone = false;
};

// Python's zoneinfo stands behind the expected texts.
std::vector<std::string> PythonIsoTimes(const char* zone, const std::vector<time_t>& instants) {
    std::ostringstream script;
    script << "import datetime, zoneinfo\nzone = zoneinfo.ZoneInfo('" << zone << "')\n";
    for (const time_t instant : instants) {
        script << "print(datetime.datetime.fromtimestamp(" << instant << ", zone).isoformat())\n";
    }
    const testing::CommandRun run = testing::RunCommand({"python3", "-c", script.str()});
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LocalTimeTest, IsoTimesCarryTheRealOffset) {
    // 2024-07-15 09:30:00 UTC, a second before a day ends in Kolkata, and a January noon.
    const std::vector<time_t> instants = {1721035800, 1721068199, 1705320000, 0};
    for (const char* zone : {"UTC", "Asia/Kolkata", "America/New_York"}) {
        SCOPED_TRACE(zone);
        const std::vector<std::string> expected = PythonIsoTimes(zone, instants);
        ASSERT_EQ(expected.size(), instants.size());
        const ZoneScope scope(zone);
        for (size_t i = 0; i < instants.size(); ++i) {
            EXPECT_EQ(FormatLocalTimeIso(instants[i]), expected[i]) << instants[i];
        }
    }
}

TEST(LocalTimeTest, TheZoneSnapshotFollowsTheNextChange) {
    const ZoneScope scope("America/New_York");
    // 2024-03-01; clocks go forward on 2024-03-10 at 07:00 UTC.
    const time_t taken = 1709251200;
    const ZoneSnapshot snapshot = ZoneSnapshot::Take(taken);
    const time_t change = 1710054000;
    for (const time_t instant : {taken, change - 1, change, change + 86400 * 30}) {
        const LocalTime expected = LocalTimeAt(instant);
        const LocalTime actual = snapshot.LocalTimeAt(instant);
        char expectedText[40];
        char actualText[40];
        FormatIsoTime(expected, expectedText, sizeof(expectedText));
        FormatIsoTime(actual, actualText, sizeof(actualText));
        EXPECT_STREQ(actualText, expectedText) << instant;
    }
    EXPECT_FALSE(snapshot.IsStale(change - 1));
    EXPECT_TRUE(snapshot.IsStale(change));
}

TEST(LocalTimeTest, TheLogStampIsStrftimesInTheCLocale) {
    const ZoneScope scope("Asia/Kolkata");
    const time_t instant = 1721035800;
    std::tm local{};
    localtime_r(&instant, &local);
    char expected[64];
    std::strftime(expected, sizeof(expected), "[%Y/%m/%d %X]  ", &local);
    char actual[40];
    FormatLogStamp(LocalTimeAt(instant), actual, sizeof(actual));
    EXPECT_STREQ(actual, expected);
}

}  // namespace
}  // namespace zubo::crashreport
