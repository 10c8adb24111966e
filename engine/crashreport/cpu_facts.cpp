#include "engine/crashreport/cpu_facts.h"

#include <pthread.h>
#include <sched.h>

#include <cstring>
#include <ctime>
#include <fstream>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define ZUBO_HAS_CPUID 1
#endif

namespace zubo::crashreport {
namespace {

struct NameRow {
    const char* vendor;
    int32_t family;
    int32_t firstModel;  // -1: any model
    int32_t lastModel;
    const char* name;
};

constexpr int32_t kAny = -1;

constexpr NameRow kCpuNames[] = {
    {"AuthenticAMD", 4, kAny, kAny, "AMD Am486"},
    {"AuthenticAMD", 5, 0, 3, "AMD K5"},
    {"AuthenticAMD", 5, 6, 7, "AMD K6"},
    {"AuthenticAMD", 5, 8, 8, "AMD K6-2"},
    {"AuthenticAMD", 5, 9, 15, "AMD K6-3"},
    {"AuthenticAMD", 6, kAny, kAny, "AMD ATHLON"},
    {"GenuineIntel", 4, 0, 1, "Intel 486DX"},
    {"GenuineIntel", 4, 2, 2, "Intel 486SX"},
    {"GenuineIntel", 4, 3, 3, "Intel 486DX2"},
    {"GenuineIntel", 4, 4, 4, "Intel 486SL"},
    {"GenuineIntel", 4, 5, 5, "Intel 486SX2"},
    {"GenuineIntel", 4, 7, 7, "Intel 486DX2E"},
    {"GenuineIntel", 4, 8, 8, "Intel 486DX4"},
    {"GenuineIntel", 5, 1, 3, "Intel Pentium"},
    {"GenuineIntel", 5, 4, 4, "Intel Pentium-MMX"},
    {"GenuineIntel", 6, 1, 1, "Intel Pentium-Pro"},
    {"GenuineIntel", 6, 3, 3, "Intel Pentium-II"},
    {"GenuineIntel", 6, 5, 5, "Intel Pentium-II"},
    {"GenuineIntel", 6, 6, 6, "Intel Celeron"},
    {"GenuineIntel", 6, 7, 8, "Intel Pentium-III"},
    {"GenuineIntel", 6, 10, 10, "Intel Pentium-III"},
    {"GenuineIntel", 6, 14, 14, "Intel Coppermine"},
    {"GenuineIntel", 15, 0, 4, "Intel Pentium-4"},
    {"CyrixInstead", kAny, kAny, kAny, "Cyrix"},
    {"CentaurHauls", kAny, kAny, kAny, "Centaur"},
};

std::string Trimmed(std::string text) {
    const size_t begin = text.find_first_not_of(" \t");
    const size_t end = text.find_last_not_of(" \t\r\n");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

uint64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

std::string ReadCpuVendor() {
#ifdef ZUBO_HAS_CPUID
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) {
        return std::string();
    }
    char vendor[12];
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    return std::string(vendor, sizeof(vendor));
#else
    return std::string();
#endif
}

uint32_t ReadCpuSignature() {
#ifdef ZUBO_HAS_CPUID
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 ? eax : 0;
#else
    return 0;
#endif
}

CpuSignature DecodeCpuSignature(uint32_t signature) {
    CpuSignature decoded;
    decoded.family = static_cast<int32_t>((signature >> 8) & 0xF);
    if (decoded.family == 15) {
        decoded.family = static_cast<int32_t>(((signature >> 20) & 0xFF) << 4) | 15;
    }
    decoded.model = static_cast<int32_t>((signature >> 4) & 0xF);
    decoded.stepping = static_cast<int32_t>(signature & 0xF);
    return decoded;
}

std::string ReadCpuBrand() {
#ifdef ZUBO_HAS_CPUID
    unsigned int highest = __get_cpuid_max(0x80000000u, nullptr);
    if (highest >= 0x80000004u) {
        char brand[49] = {};
        for (unsigned int leaf = 0; leaf < 3; ++leaf) {
            unsigned int registers[4] = {};
            __get_cpuid(0x80000002u + leaf, &registers[0], &registers[1], &registers[2], &registers[3]);
            std::memcpy(brand + leaf * 16, registers, sizeof(registers));
        }
        std::string text = Trimmed(brand);
        if (!text.empty()) {
            return text;
        }
    }
#endif
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        const size_t colon = line.find(':');
        if (colon != std::string::npos && Trimmed(line.substr(0, colon)) == "model name") {
            return Trimmed(line.substr(colon + 1));
        }
    }
    return std::string();
}

std::string GuessCpuName(const std::string& vendorId, int32_t family, int32_t model) {
    const std::string vendor = vendorId.substr(0, 12);
    for (const NameRow& row : kCpuNames) {
        if (vendor == row.vendor && (row.family == kAny || row.family == family) &&
            (row.firstModel == kAny || (model >= row.firstModel && model <= row.lastModel))) {
            return row.name;
        }
    }
    return "Unknown";
}

int32_t MeasureCpuMhz() {
#ifdef ZUBO_HAS_CPUID
    // A short real-time burst keeps the 10 ms from being stretched by other work; where the system
    // refuses it, the measurement runs at the priority it has.
    const pthread_t self = pthread_self();
    int policy = 0;
    sched_param previous{};
    const bool known = pthread_getschedparam(self, &policy, &previous) == 0;
    sched_param highest{};
    highest.sched_priority = sched_get_priority_max(SCHED_FIFO);
    const bool raised = known && pthread_setschedparam(self, SCHED_FIFO, &highest) == 0;

    const uint64_t startNanoseconds = MonotonicNanoseconds();
    const uint64_t startTicks = __rdtsc();
    const timespec pause{0, 10000000};
    nanosleep(&pause, nullptr);
    const uint64_t endNanoseconds = MonotonicNanoseconds();
    const uint64_t endTicks = __rdtsc();

    if (raised) {
        pthread_setschedparam(self, policy, &previous);
    }
    const float ticks = static_cast<float>(endTicks - startTicks);
    const float nanoseconds = static_cast<float>(endNanoseconds - startNanoseconds);
    if (nanoseconds <= 0.0f) {
        return 0;
    }
    return static_cast<int32_t>(ticks * 1.0e9f / nanoseconds / 1.0e6f);
#else
    return 0;
#endif
}

}  // namespace zubo::crashreport
