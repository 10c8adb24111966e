#pragma once

#include <cstdint>

namespace zubo::utils {

// Feature bits of ProcessorInfo.
inline constexpr uint32_t kCpuFeatureMmx = 1;
inline constexpr uint32_t kCpuFeatureSse = 2;
inline constexpr uint32_t kCpuFeatureSse2 = 4;
inline constexpr uint32_t kCpuFeatureFourth = 8;

// The processor facts the utilities hand out. The processor is not queried: the record keeps
// fixed values, and no feature counts as usable.
struct ProcessorInfo {
    char vendor[32];
    char name[32];
    uint32_t family;
    uint32_t model;
    uint32_t stepping;
    uint32_t usableFeatures;
    uint32_t supportedFeatures;
};

// The process-wide record, filled once on first use from any thread.
const ProcessorInfo& GetProcessorInfo();

// Fills a record from a processor feature word; exposed so the bit mapping can be checked.
void FillProcessorInfo(ProcessorInfo& info, uint32_t featureWord);

}  // namespace zubo::utils
