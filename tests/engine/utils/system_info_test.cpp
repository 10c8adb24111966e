/*
 * Checks what is read about the machine and the process, then the clock, sleep and local time
 * helpers. Values that differ between machines are compared with the system's own answer or with a
 * range.
 */
#include "engine/utils/system_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/utils/elapsed_time.h"

namespace zubo::common {
namespace {

TEST(SystemInfoTest, MachineFacts) {
    const SystemInfo& info = SystemInfo::Instance();
    EXPECT_EQ(&info, &SystemInfo::Instance());
    EXPECT_EQ(info.processorCount, static_cast<uint32_t>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(info.bigEndian, 0);
    EXPECT_GE(info.cpuMHz, 0.0f);
    // The name may be empty, and front and back need at least one character.
    if (!info.cpuName.empty()) {
        EXPECT_FALSE(std::isspace(static_cast<unsigned char>(info.cpuName.front())));
        EXPECT_FALSE(std::isspace(static_cast<unsigned char>(info.cpuName.back())));
    }
}

TEST(SystemInfoTest, DeviceModel) {
    EXPECT_STREQ(GetDeviceModel(), "pc");
    // This compares addresses, so repeated calls must return the same storage.
    EXPECT_EQ(GetDeviceModel(), GetDeviceModel());
}

TEST(SystemInfoTest, WorkingSetGrowsWhenMemoryIsTouched) {
    const uint64_t before = GetProcessWorkingSet();
    EXPECT_GT(before, 0u);
    constexpr size_t kBytes = 64u << 20;
    std::unique_ptr<char[]> block(new char[kBytes]);
    // Fresh pages join the working set once they are written, so allocating alone would not be
    // enough. Asking for half of the 64 MiB leaves room for other memory to be given back
    // meanwhile.
    std::memset(block.get(), 1, kBytes);
    EXPECT_GE(GetProcessWorkingSet(), before + kBytes / 2);
    EXPECT_EQ(block[kBytes - 1], 1);
}

TEST(ElapsedTimeTest, ClockNeverRunsBackAndSleepAdvancesIt) {
    const double start = GetElapsedTimeMs();
    EXPECT_GE(start, 0.0);
    SleepMs(5);
    const double later = GetElapsedTimeMs();
    EXPECT_GE(later - start, 5.0);
}

TEST(ElapsedTimeTest, LocalTimeFieldsAreInRange) {
    LocalTime now{};
    ReadLocalTime(now);
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
    EXPECT_GE(now.second, 0);
    // 60 allows for a leap second.
    EXPECT_LE(now.second, 60);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

}  // namespace
}  // namespace zubo::common
