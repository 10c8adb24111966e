#include "engine/utils/processor_info.h"

#include <cstring>

namespace zubo::utils {
namespace {

// Whether the system lets a feature be used; this system says no to every one.
bool SystemSupports(uint32_t) { return false; }

struct FeatureBit {
    uint32_t wordBit;
    uint32_t recordBit;
};

constexpr FeatureBit kFeatureBits[] = {
    {1u << 23, kCpuFeatureMmx},
    {1u << 31, kCpuFeatureFourth},
    {1u << 25, kCpuFeatureSse},
    {1u << 26, kCpuFeatureSse2},
};

}  // namespace

void FillProcessorInfo(ProcessorInfo& info, uint32_t featureWord) {
    std::memset(&info, 0, sizeof(info));
    for (const FeatureBit& bit : kFeatureBits) {
        if ((featureWord & bit.wordBit) == 0)
            continue;
        info.supportedFeatures |= bit.recordBit;
        if (SystemSupports(bit.recordBit))
            info.usableFeatures |= bit.recordBit;
    }
    if (info.name[0] == '\0') {
        std::strcpy(info.name, "Unknown");
    }
}

const ProcessorInfo& GetProcessorInfo() {
    static const ProcessorInfo info = [] {
        ProcessorInfo filled;
        FillProcessorInfo(filled, 0);
        return filled;
    }();
    return info;
}

}  // namespace zubo::utils
