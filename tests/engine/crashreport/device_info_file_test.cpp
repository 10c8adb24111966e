#include "engine/crashreport/device_info_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crashreport/machine_facts.h"
#include "engine/crashreport/system_info.h"
#include "tests/support/command_run.h"
#include "tests/engine/crashreport/reporter_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::crashreport {
namespace {

TEST(DeviceInfoFileTest, TheFileHoldsTheTableInKeyOrderThenTheProcessLines) {
    DeviceTable table;
    collectDeviceInfo(table, SystemInfo::getInstance());
    const DeviceInfoTexts texts = MakeDeviceInfoTexts(table, SystemInfo::getInstance(), "2024-05-01T13:45:10+08:00");
    const std::string path = testing::TempPath("mymaindump.di");
    ASSERT_TRUE(WriteDeviceInfo(path.c_str(), texts, "2024-05-01T13:45:11+08:00"));
    const testing::CommandRun clock =
        testing::RunCommand({"python3", "-c", "import time; print(int(time.time() * 1000))"});
    const uint64_t pythonNow = std::strtoull(clock.out.c_str(), nullptr, 10);

    const std::string raw = ReadReportFile(path);
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
    std::vector<std::string> keys;
    std::vector<std::string> values;
    size_t at = 0;
    while (at < raw.size()) {
        const size_t end = raw.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        ASSERT_GT(end, at);
        EXPECT_EQ(raw[end - 1], '\r') << "line " << keys.size();
        const std::string line = raw.substr(at, end - 1 - at);
        const size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << line;
        keys.push_back(line.substr(0, equals));
        values.push_back(line.substr(equals + 1));
        at = end + 1;
    }
    const std::vector<std::string> expected = {
        "cpu_freq",   "cpu_model",       "cpu_vendor", "gpu_model",   "gpu_vendor", "hd_serail", "mac_address",
        "os_version", "process_number",  "total_mem",  "timestamp",   "used_mem",   "avl_mem",   "app_mem",
        "arch",       "kestrix_version", "udid",       "launch_time", "time"};
    ASSERT_EQ(keys, expected);
    EXPECT_EQ(values[7], "WV_UNKOWN");
    const uint64_t timestamp = std::strtoull(values[10].c_str(), nullptr, 10);
    EXPECT_LE(timestamp > pythonNow ? timestamp - pythonNow : pythonNow - timestamp, 1000u);
    for (const size_t memory : {size_t{9}, size_t{11}, size_t{12}, size_t{13}}) {
        EXPECT_EQ(values[memory].substr(values[memory].size() - 2), "MB") << keys[memory];
    }
    EXPECT_EQ(values[15], "1.2.3");
    EXPECT_EQ(values[16], Md5Hex(SystemInfo::getInstance().macAddress));
    EXPECT_EQ(values[17], "2024-05-01T13:45:10+08:00");
    EXPECT_EQ(values[18], "2024-05-01T13:45:11+08:00");
}

TEST(DeviceInfoFileTest, AFolderThatIsMissingWritesNothing) {
    const DeviceInfoTexts texts;
    EXPECT_FALSE(WriteDeviceInfo("/nonexistent-folder/mymaindump.di", texts, ""));
}

}  // namespace
}  // namespace zubo::crashreport
