#pragma once

#include "engine/render/interface/i_renderer.h"

namespace zubo::pyclient {

// Tells the scripts' render module when the device is lost and when it is back.
class PyDeviceCallback final : public render::IDeviceCallback {
public:
    void OnDeviceLost() override;
    void OnDeviceRestored() override;
};

}  // namespace zubo::pyclient
