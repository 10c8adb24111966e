#pragma once

#include <string>

namespace zubo::game {

// The application object's processor and memory usage, as the performance statistics show it.
class IUsageSampler {
public:
    virtual ~IUsageSampler() = default;
    virtual void SetSampling(bool enabled) = 0;
    virtual void RefreshSampling() = 0;
    virtual std::string GetCpuUsageText() = 0;
    virtual std::string GetMemoryUsageText() = 0;
};

}  // namespace zubo::game
