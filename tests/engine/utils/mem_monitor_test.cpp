/*
 * Drives MemMonitor with a reader that returns a number set by the test, so the megabyte figures
 * in the log are exact. The usual course is to set the size, start the monitor, change the size,
 * stop it and read the lines from the log made at the top of the test. The last test uses the
 * monitor's default reader, where only a nonzero figure can be expected.
 */
#include "engine/utils/mem_monitor.h"

#include <gtest/gtest.h>

#include "engine/utils/log_front.h"
#include "tests/support/recording_log.h"

namespace zubo::utils {
namespace {

uint64_t g_workingSet = 0;
uint64_t FakeWorkingSet() { return g_workingSet; }

constexpr uint64_t kMegabyte = 1048576;

TEST(MemMonitorTest, LogsTheGrowthBetweenStartAndStop) {
    testing::EngineWideLog log;
    g_workingSet = 100 * kMegabyte;
    MemMonitor monitor("Scene", FakeWorkingSet);
    monitor.Start();
    EXPECT_TRUE(monitor.Started());
    // 112.5 MB is exact in binary, so neither the printed size nor the growth of 12.5 is rounded.
    g_workingSet = 112 * kMegabyte + kMegabyte / 2;
    monitor.Stop();
    EXPECT_FALSE(monitor.Started());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[MEMORY MONITOR] Scene - Start : 100.000000 (MB)",
                                                     "[MEMORY MONITOR] Scene - Stop  : 112.500000 (MB)",
                                                     "[MEMORY MONITOR] Scene used 12.500000 (MB)"}));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.level, MemMonitor::kLevel);
}

TEST(MemMonitorTest, AShrinkingWorkingSetUsedNothing) {
    testing::EngineWideLog log;
    g_workingSet = 50 * kMegabyte;
    MemMonitor monitor("Shrink", FakeWorkingSet);
    monitor.Start();
    // The size falls by 10 MB. An unsigned 40 - 50 would wrap to a huge number, so the report has
    // to stop at 0.
    g_workingSet = 40 * kMegabyte;
    monitor.Stop();
    EXPECT_TRUE(log.Contains("[MEMORY MONITOR] Shrink used 0.000000 (MB)"));
}

TEST(MemMonitorTest, WithoutALogNothingHappens) {
    // The engine log is shared by the whole process, so the old pointer is put back for later
    // tests.
    common::ILog* previous = common::GetEngineLog();
    common::SetEngineLog(nullptr);
    MemMonitor monitor("Quiet", FakeWorkingSet);
    monitor.Start();
    EXPECT_FALSE(monitor.Started());
    common::SetEngineLog(previous);
}

TEST(MemMonitorTest, DestroyingAStartedMonitorReports) {
    testing::EngineWideLog log;
    g_workingSet = 10 * kMegabyte;
    std::string label = "Temporary";
    auto* monitor = new MemMonitor(label.c_str(), FakeWorkingSet);
    label = "changed";  // the monitor kept its own copy
    monitor->Start();
    // No Stop comes first: Release alone has to write the closing lines.
    monitor->Release();
    EXPECT_TRUE(log.Contains("[MEMORY MONITOR] Temporary used 0.000000 (MB)"));
}

TEST(MemMonitorTest, TheRealWorkingSetIsReadByDefault) {
    testing::EngineWideLog log;
    MemMonitor monitor("Real");
    monitor.Start();
    monitor.Stop();
    ASSERT_EQ(log.Texts().size(), 3u);
    EXPECT_EQ(log.Texts()[0].find("[MEMORY MONITOR] Real - Start : 0.000000"), std::string::npos);
}

}  // namespace
}  // namespace zubo::utils
