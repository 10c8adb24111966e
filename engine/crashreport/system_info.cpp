#include "engine/crashreport/system_info.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/crashreport/cpu_facts.h"
#include "engine/crashreport/machine_facts.h"

namespace zubo::crashreport {
namespace {

constexpr const char* kOsVersionNames[] = {"WV_UNKOWN", "WV_WIN32S", "WV_95",   "WV_98",     "WV_ME",
                                           "WV_NT",     "WV_W2K",    "WV_XP",   "WV_S2003",  "WV_XPX64",
                                           "WV_VISTA",  "WV_WIN7",   "WV_WIN8", "WV_WIN8_1", "WV_WIN10"};
constexpr size_t kDiskSerialCapacity = 512;

int32_t ToMegabytes(double bytes) { return static_cast<int32_t>(bytes * (1.0 / 1024) * (1.0 / 1024)); }

// Reads a small /proc file into out with system calls alone; the bytes read.
size_t ReadSmallFile(const char* path, char* out, size_t capacity) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    size_t used = 0;
    while (used + 1 < capacity) {
        const ssize_t got = read(fd, out + used, capacity - 1 - used);
        if (got <= 0) {
            break;
        }
        used += static_cast<size_t>(got);
    }
    close(fd);
    out[used] = '\0';
    return used;
}

// The number after "name" in /proc/meminfo's text, in kB; false when the line is missing.
bool MeminfoKilobytes(const char* text, const char* name, uint64_t& kilobytes) {
    const char* line = std::strstr(text, name);
    if (line == nullptr) {
        return false;
    }
    line += std::strlen(name);
    while (*line == ' ' || *line == ':') {
        ++line;
    }
    kilobytes = 0;
    for (; *line >= '0' && *line <= '9'; ++line) {
        kilobytes = kilobytes * 10 + static_cast<uint64_t>(*line - '0');
    }
    return true;
}

std::string UeventValue(const std::string& uevent, std::string_view key) {
    size_t at = 0;
    while (at < uevent.size()) {
        const size_t end = std::min(uevent.find('\n', at), uevent.size());
        const std::string_view line(uevent.data() + at, end - at);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
            return std::string(line.substr(key.size() + 1));
        }
        at = end + 1;
    }
    return std::string();
}

}  // namespace

MemoryStatus ReadMemoryStatus() {
    MemoryStatus status;
    struct sysinfo system {};
    if (sysinfo(&system) != 0) {
        return status;
    }
    const double unit = system.mem_unit != 0 ? static_cast<double>(system.mem_unit) : 1.0;
    status.totalMB = ToMegabytes(static_cast<double>(system.totalram) * unit);
    // What the system could hand out without swapping: its own estimate, else what lies free.
    char text[4096];
    uint64_t availableKilobytes = 0;
    if (ReadSmallFile("/proc/meminfo", text, sizeof(text)) > 0 &&
        MeminfoKilobytes(text, "MemAvailable", availableKilobytes)) {
        status.availMB = ToMegabytes(static_cast<double>(availableKilobytes) * 1024.0);
    } else {
        status.availMB = ToMegabytes(static_cast<double>(system.freeram + system.bufferram) * unit);
    }
    status.usedMB = status.totalMB - status.availMB;
    return status;
}

int32_t GetAppMemoryMB() {
    char text[128];
    if (ReadSmallFile("/proc/self/statm", text, sizeof(text)) == 0) {
        return 0;
    }
    const char* at = text;
    while (*at != ' ' && *at != '\0') {
        ++at;
    }
    uint64_t residentPages = 0;
    for (++at; *at >= '0' && *at <= '9'; ++at) {
        residentPages = residentPages * 10 + static_cast<uint64_t>(*at - '0');
    }
    return static_cast<int32_t>(residentPages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) >> 20);
}

SystemInfo& SystemInfo::getInstance() {
    static SystemInfo* const record = [] {
        auto* made = new SystemInfo();
        made->collect();
        return made;
    }();
    return *record;
}

const char* SystemInfo::OsVersionName(int32_t index) {
    constexpr int32_t count = static_cast<int32_t>(sizeof(kOsVersionNames) / sizeof(kOsVersionNames[0]));
    return index >= 0 && index < count ? kOsVersionNames[index] : kOsVersionNames[0];
}

void SystemInfo::collect() {
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    processorCount = processors > 0 ? static_cast<int32_t>(processors) : 0;
    osVersion = 0;

    const CpuSignature signature = DecodeCpuSignature(ReadCpuSignature());
    family = signature.family;
    model = signature.model;
    stepping = signature.stepping;
    char vendorId[128];
    std::snprintf(vendorId, sizeof(vendorId), "%s_Family%d_Model%d_Stepping%d", ReadCpuVendor().c_str(), family, model,
                  stepping);
    cpuVendorId = vendorId;
    cpuName = ReadCpuBrand();
    if (cpuName.empty()) {
        cpuName = GuessCpuName(cpuVendorId, family, model);
    }
    cpuMhz = MeasureCpuMhz();
    readMemoryStatus();
    readGpuName();
    readMacAndDiskSerial();
    arch = Is64BitProcess(getpid()) ? "x64" : "x86";
    udid = Md5Hex(macAddress);
}

void SystemInfo::readMemoryStatus() {
    const MemoryStatus status = ReadMemoryStatus();
    totalMemMB = status.totalMB;
    availMemMB = status.availMB;
    usedMemMB = status.usedMB;
}

const std::string& SystemInfo::makeTransId() {
    char text[256];
    const unsigned long number = static_cast<unsigned long>(std::rand() % 900000000 + 100000000);
    std::snprintf(text, sizeof(text), "%s_%llu_%lu", udid.c_str(), static_cast<unsigned long long>(NowMillis()),
                  number);
    transId = text;
    return transId;
}

// The first display card the kernel lists: its driver and PCI identity stand for the adapter's name.
void SystemInfo::readGpuName() {
    gpuVendor.clear();
    gpuModel.clear();
    DIR* folder = opendir("/sys/class/drm");
    if (folder == nullptr) {
        return;
    }
    std::vector<std::string> cards;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind("card", 0) == 0 && name.find('-') == std::string::npos) {
            cards.push_back(name);
        }
    }
    closedir(folder);
    if (cards.empty()) {
        return;
    }
    std::sort(cards.begin(), cards.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str() + 4) < std::atoi(b.c_str() + 4);
    });
    std::ifstream in("/sys/class/drm/" + cards.front() + "/device/uevent");
    const std::string uevent((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string description = UeventValue(uevent, "DRIVER");
    const std::string identity = UeventValue(uevent, "PCI_ID");
    if (!identity.empty()) {
        description += (description.empty() ? "" : " ") + identity;
    }
    gpuVendor = description;
    gpuModel = description;
}

void SystemInfo::readMacAndDiskSerial() {
    macAddress = GetMacAddress();
    char serial[kDiskSerialCapacity] = {};
    uint32_t length = 0;
    GetDiskSerial(serial, length, sizeof(serial) - 1);
    diskSerial.assign(serial, std::strlen(serial));
}

}  // namespace zubo::crashreport
