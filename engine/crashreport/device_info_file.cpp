/*
 * Produces the device file in two stages, so that little is left to do during a crash.
 * collectDeviceInfo and MakeDeviceInfoTexts turn the machine record into finished strings
 * beforehand, and WriteDeviceInfo later writes them out together with the time and memory figures
 * of that moment.
 */
#include "engine/crashreport/device_info_file.h"

#include "engine/crashreport/machine_facts.h"
#include "engine/crashreport/safe_file.h"
#include "engine/crashreport/system_info.h"

namespace zubo::crashreport {
namespace {

// Negative readings become 0; cast directly, -1 would be written as 18446744073709551615.
uint64_t Megabytes(int32_t value) { return value > 0 ? static_cast<uint64_t>(value) : 0; }

}  // namespace

void collectDeviceInfo(DeviceTable& deviceInfo, const SystemInfo& record) {
    // Entries under these keys are overwritten and others in the table stay, so a caller may add
    // its own before the texts are made.
    deviceInfo["cpu_vendor"] = record.cpuVendorId;
    deviceInfo["cpu_model"] = record.cpuName;
    deviceInfo["process_number"] = std::to_string(record.processorCount);
    deviceInfo["cpu_freq"] = std::to_string(record.cpuMhz) + "MHz";
    deviceInfo["os_version"] = SystemInfo::OsVersionName(record.osVersion);
    deviceInfo["total_mem"] = std::to_string(record.totalMemMB) + "MB";
    deviceInfo["gpu_vendor"] = record.gpuVendor;
    deviceInfo["gpu_model"] = record.gpuModel;
    deviceInfo["mac_address"] = record.macAddress;
    deviceInfo["hd_serail"] = record.diskSerial;
}

DeviceInfoTexts MakeDeviceInfoTexts(const DeviceTable& deviceInfo, const SystemInfo& record,
                                    const std::string& launchTime) {
    DeviceInfoTexts texts;
    for (const auto& [key, value] : deviceInfo) {
        texts.tableLines += key + "=" + value + "\n";
    }
    texts.arch = record.getArch();
    texts.udid = record.getUdid();
    texts.launchTime = launchTime;
    return texts;
}

bool WriteDeviceInfo(const char* path, const DeviceInfoTexts& texts, const char* timeText) {
    SafeFile file;
    if (!file.Open(path, SafeFile::Mode::kReplace, true)) {
        return false;
    }
    // Each table line ends in its own newline, so "timestamp=" starts a fresh line even when the
    // table is empty. From there on each literal first closes the line before it, so an inserted
    // or moved field has to keep that pattern.
    file.Write(texts.tableLines.data(), texts.tableLines.size());
    file.Write("timestamp=");
    file.WriteDecimal(NowMillis());
    file.Write("\nused_mem=");
    file.WriteDecimal(Megabytes(ReadMemoryStatus().usedMB));
    file.Write("MB\navl_mem=");
    file.WriteDecimal(Megabytes(ReadMemoryStatus().availMB));
    file.Write("MB\napp_mem=");
    file.WriteDecimal(Megabytes(GetAppMemoryMB()));
    file.Write("MB\narch=");
    // Written by pointer and size straight from the prepared strings, which needs no temporary
    // string.
    file.Write(texts.arch.data(), texts.arch.size());
    file.Write("\nkestrix_version=");
    file.Write(kKestrixVersion);
    file.Write("\nudid=");
    file.Write(texts.udid.data(), texts.udid.size());
    file.Write("\nlaunch_time=");
    file.Write(texts.launchTime.data(), texts.launchTime.size());
    file.Write("\ntime=");
    file.Write(timeText);
    file.Write("\n");
    return file.Close();
}

}  // namespace zubo::crashreport
