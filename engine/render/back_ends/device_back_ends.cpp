#include "engine/render/back_ends/device_back_ends.h"

#include "engine/d3d9device/d3d9device.h"
#include "engine/device/proxy/zubo_device_proxy.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/gl_context_mgr.h"

namespace zubo::render {

std::unique_ptr<device::ZuboDevice> DeviceBackEnds::MakeD3D9() { return std::make_unique<device::D3D9Device>(); }

std::unique_ptr<device::ZuboDevice> DeviceBackEnds::MakeOpenGL() { return std::make_unique<device::GLES2Device>(); }

std::unique_ptr<device::ZuboDevice> DeviceBackEnds::WrapForRenderThread(std::unique_ptr<device::ZuboDevice> device) {
    return std::make_unique<device::ZuboDeviceProxy>(std::move(device));
}

uint32_t DeviceBackEnds::GetCurrentContext() { return gl::GetCurrentGLContextId(); }

void DeviceBackEnds::MakeCurrent(uint32_t context) { gl::GLContextMgr::Instance().MakeCurrent(context); }

}  // namespace zubo::render
