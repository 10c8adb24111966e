#include "engine/utils/system_info.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/utils/string_utils.h"

namespace zubo::common {
namespace {

// The value behind "key<spaces>:" on a /proc/cpuinfo line, or false.
bool CpuInfoValue(const std::string& line, const char* key, std::string& value) {
    if (!StartsWith(line, key)) {
        return false;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string label = line.substr(0, colon);
    TrimString(label);
    if (label != key) {
        return false;
    }
    value = line.substr(colon + 1);
    TrimString(value);
    return true;
}

SystemInfo ReadSystemInfo() {
    SystemInfo info;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    info.processorCount = online > 0 ? static_cast<uint32_t>(online) : 1;
    std::ifstream cpuInfo("/proc/cpuinfo");
    bool haveName = false;
    bool haveClock = false;
    std::string line;
    std::string value;
    while ((!haveName || !haveClock) && std::getline(cpuInfo, line)) {
        if (!haveName && CpuInfoValue(line, "model name", value)) {
            info.cpuName = value;
            haveName = true;
        } else if (!haveClock && CpuInfoValue(line, "cpu MHz", value)) {
            std::sscanf(value.c_str(), "%f", &info.cpuMHz);
            haveClock = true;
        }
    }
    const uint16_t probe = 1;
    info.bigEndian = *reinterpret_cast<const uint8_t*>(&probe) == 0 ? 1 : 0;
    return info;
}

}  // namespace

const SystemInfo& SystemInfo::Instance() {
    static const SystemInfo instance = ReadSystemInfo();
    return instance;
}

const char* GetDeviceModel() {
    static const std::string model = "pc";
    return model.c_str();
}

uint64_t GetProcessWorkingSet() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long long total = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &total, &resident);
    std::fclose(statm);
    if (read != 2) {
        return 0;
    }
    return static_cast<uint64_t>(resident) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

uint64_t GetTotalPhysicalMemoryMiB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 1024 / 1024;
}

}  // namespace zubo::common
