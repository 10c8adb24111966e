#pragma once

#include <cstdint>
#include <string>

namespace zubo::crashreport {

// Physical memory in whole megabytes.
struct MemoryStatus {
    int32_t totalMB = 0;
    int32_t availMB = 0;
    int32_t usedMB = 0;
};

// The memory figures by system calls alone (sysinfo, /proc/meminfo), so a crashing thread reads them
// too; zeros when the system answers nothing.
MemoryStatus ReadMemoryStatus();
// The process's resident memory in MB (/proc/self/statm); 0 when it cannot be read. Safe on a
// crashing thread.
int32_t GetAppMemoryMB();

// The facts about the machine that every report carries, gathered once per process when the crash
// reporter is made; only the memory figures and the transaction identifier change afterwards.
class SystemInfo {
public:
    // The one record, collected on first use.
    static SystemInfo& getInstance();
    // The Windows version names by index; "WV_UNKOWN" outside them.
    static const char* OsVersionName(int32_t index);

    // Gathers every fact, as the record's creation does.
    void collect();
    void readMemoryStatus();
    // The device identifier: the MD5 digest of the MAC address text, made with the record.
    const std::string& getUdid() const { return udid; }
    // "<udid>_<milliseconds>_<random>", kept in transId.
    const std::string& makeTransId();
    const std::string& getArch() const { return arch; }

    int32_t family = 0;
    int32_t model = 0;
    int32_t stepping = 0;
    int32_t cpuMhz = 0;
    int32_t processorCount = 0;
    int32_t osVersion = 0;  // this system has no Windows version: "WV_UNKOWN"
    int32_t totalMemMB = 0;
    int32_t usedMemMB = 0;
    int32_t availMemMB = 0;
    std::string cpuVendorId;
    std::string cpuName;
    std::string gpuVendor;
    std::string gpuModel;
    std::string macAddress;
    std::string diskSerial;
    std::string transId;
    std::string arch;

private:
    void readGpuName();
    void readMacAndDiskSerial();

    std::string udid;
};

}  // namespace zubo::crashreport
