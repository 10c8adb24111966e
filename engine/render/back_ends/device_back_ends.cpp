#include "engine/render/back_ends/device_back_ends.h"

#include "engine/d3d9device/d3d9device.h"
#include "engine/device/proxy/zubo_device_proxy.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

std::unique_ptr<device::ZuboDevice> DeviceBackEnds::MakeD3D9() { return std::make_unique<device::D3D9Device>(); }

// The OpenGL device does not draw yet; until it does the owner gets no device and creation fails.
std::unique_ptr<device::ZuboDevice> DeviceBackEnds::MakeOpenGL() {
    common::LogError("The OpenGL device back end is not available in this build");
    return nullptr;
}

std::unique_ptr<device::ZuboDevice> DeviceBackEnds::WrapForRenderThread(std::unique_ptr<device::ZuboDevice> device) {
    return std::make_unique<device::ZuboDeviceProxy>(std::move(device));
}

}  // namespace zubo::render
