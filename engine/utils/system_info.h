#pragma once

#include <cstdint>
#include <string>

namespace zubo::common {

struct SystemInfo {
    uint32_t processorCount = 0;
    int32_t bigEndian = 0;
    float cpuMHz = 0.0f;
    std::string cpuName;

    // Built on first use.
    static const SystemInfo& Instance();
};

// "pc" on this platform.
const char* GetDeviceModel();
// Resident bytes of this process.
uint64_t GetProcessWorkingSet();
// The machine's physical memory in MiB, truncated.
uint64_t GetTotalPhysicalMemoryMiB();

}  // namespace zubo::common
