#pragma once

#include <cstdint>
#include <string>

namespace zubo::crashreport {

struct CpuSignature {
    int32_t family = 0;
    int32_t model = 0;
    int32_t stepping = 0;
};

// The processor's vendor text from CPUID leaf 0 ("GenuineIntel"), empty where there is none.
std::string ReadCpuVendor();
// CPUID leaf 1's signature word, 0 where there is none.
uint32_t ReadCpuSignature();
// Family from bits 8 to 11, or for family 15 the extended family shifted left by 4 with 15 below;
// model from bits 4 to 7 alone; stepping from bits 0 to 3.
CpuSignature DecodeCpuSignature(uint32_t signature);
// The processor's own name (CPUID's brand text, else /proc/cpuinfo's "model name"); empty when neither
// says one.
std::string ReadCpuBrand();
// The name of the older processors by vendor, family and model; "Unknown" for any other.
std::string GuessCpuName(const std::string& vendorId, int32_t family, int32_t model);
// The processor clock in MHz, from the time-stamp counter against the monotonic clock over 10 ms at
// the highest priority the system grants; 0 where there is no time-stamp counter.
int32_t MeasureCpuMhz();

}  // namespace zubo::crashreport
