#pragma once

#include <map>
#include <string>

namespace zubo::crashreport {

class SystemInfo;

// The reporter's version, written into every device-information file.
inline constexpr const char* kKestrixVersion = "1.2.3";

using DeviceTable = std::map<std::string, std::string>;

// The lines of "mymaindump.di" that stay the same for the whole process, made once with the reporter
// so that the crash path writes them without allocating.
struct DeviceInfoTexts {
    std::string tableLines;  // "key=value\n" for each entry of the device table, in key order
    std::string arch;
    std::string udid;
    std::string launchTime;
};

// The device table's ten keys from the record.
void collectDeviceInfo(DeviceTable& deviceInfo, const SystemInfo& record);
DeviceInfoTexts MakeDeviceInfoTexts(const DeviceTable& deviceInfo, const SystemInfo& record,
                                    const std::string& launchTime);
// Writes the file in text mode, replacing an earlier one: the table's lines, then timestamp, used_mem,
// avl_mem (each memory figure read afresh), app_mem, arch, kestrix_version, udid, launch_time and
// time = timeText. False when the file cannot be opened. Safe on a crashing thread.
bool WriteDeviceInfo(const char* path, const DeviceInfoTexts& texts, const char* timeText);

}  // namespace zubo::crashreport
