#pragma once

#include <cstdint>
#include <memory>

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::render {

// Makes the device objects the device owner chooses between.
class IDeviceBackEnds {
public:
    virtual ~IDeviceBackEnds() = default;
    virtual std::unique_ptr<device::ZuboDevice> MakeD3D9() = 0;
    virtual std::unique_ptr<device::ZuboDevice> MakeOpenGL() = 0;
    // The device behind a proxy that records its calls for the render thread.
    virtual std::unique_ptr<device::ZuboDevice> WrapForRenderThread(std::unique_ptr<device::ZuboDevice> device) = 0;
    // The rendering context bound to the calling thread (0 for none), and binding one (0 releases).
    virtual uint32_t GetCurrentContext() = 0;
    virtual void MakeCurrent(uint32_t context) = 0;
};

}  // namespace zubo::render
