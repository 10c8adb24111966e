#pragma once

#include "engine/render/i_device_back_ends.h"

namespace zubo::render {

// The engine's device back ends: Direct3D 9, OpenGL, and the proxy for the render thread.
class DeviceBackEnds : public IDeviceBackEnds {
public:
    std::unique_ptr<device::ZuboDevice> MakeD3D9() override;
    std::unique_ptr<device::ZuboDevice> MakeOpenGL() override;
    std::unique_ptr<device::ZuboDevice> WrapForRenderThread(std::unique_ptr<device::ZuboDevice> device) override;
    uint32_t GetCurrentContext() override;
    void MakeCurrent(uint32_t context) override;
};

}  // namespace zubo::render
