#pragma once

#include <cstdint>

namespace zubo::render {

class MaterialInstance;

// Hears every change of an instance's transparency mode.
class IMaterialModeObserver {
public:
    virtual void OnTransparentModeChanged(MaterialInstance& instance, uint8_t mode) = 0;

protected:
    ~IMaterialModeObserver() = default;
};

}  // namespace zubo::render
