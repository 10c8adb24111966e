#include "engine/crashreport/system_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zubo::crashreport {
namespace {

// The kernel's own figure of a /proc/meminfo or /proc/self/status line, in MB.
double KernelMegabytes(const char* file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) == 0) {
            return std::strtod(line.c_str() + name.size() + 1, nullptr) / 1024.0;
        }
    }
    return -1.0;
}

TEST(SystemInfoTest, MemoryFiguresMatchTheKernelsWithinOnePercent) {
    const MemoryStatus status = ReadMemoryStatus();
    const double total = KernelMegabytes("/proc/meminfo", "MemTotal");
    const double available = KernelMegabytes("/proc/meminfo", "MemAvailable");
    ASSERT_GT(total, 0.0);
    EXPECT_NEAR(status.totalMB, total, total * 0.01);
    EXPECT_NEAR(status.availMB, available, total * 0.01);
    EXPECT_EQ(status.usedMB, status.totalMB - status.availMB);
    const double resident = KernelMegabytes("/proc/self/status", "VmRSS");
    EXPECT_NEAR(GetAppMemoryMB(), resident, resident * 0.01 + 2.0);
}

TEST(SystemInfoTest, TheRecordHoldsThisMachinesFacts) {
    const SystemInfo& record = SystemInfo::getInstance();
    EXPECT_EQ(&SystemInfo::getInstance(), &record);
    EXPECT_GT(record.processorCount, 0);
    EXPECT_STREQ(SystemInfo::OsVersionName(record.osVersion), "WV_UNKOWN");
    EXPECT_STREQ(SystemInfo::OsVersionName(14), "WV_WIN10");
    EXPECT_STREQ(SystemInfo::OsVersionName(15), "WV_UNKOWN");
    EXPECT_STREQ(SystemInfo::OsVersionName(-1), "WV_UNKOWN");
    EXPECT_EQ(record.cpuVendorId.find("_Family"), 12u) << record.cpuVendorId;
    EXPECT_FALSE(record.cpuName.empty());
    EXPECT_EQ(record.arch, sizeof(void*) == 8 ? "x64" : "x86");
    EXPECT_EQ(record.getUdid().size(), 32u);
}

TEST(SystemInfoTest, TransactionIdentifiersCarryTheDeviceTheTimeAndANumber) {
    SystemInfo& record = SystemInfo::getInstance();
    const std::string first = record.makeTransId();
    EXPECT_EQ(record.transId, first);
    ASSERT_EQ(first.rfind(record.getUdid() + "_", 0), 0u) << first;
    const std::string number = first.substr(first.rfind('_') + 1);
    const unsigned long value = std::strtoul(number.c_str(), nullptr, 10);
    EXPECT_GE(value, 100000000ul);
    EXPECT_LT(value, 1000000000ul);
}

}  // namespace
}  // namespace zubo::crashreport
