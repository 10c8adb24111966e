#include "engine/render/render_operations.h"

#include "engine/device/device_records.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"

namespace zubo::render {

void ClearRenderTargetOp::Apply() {
    if (device::ZuboDevice* device = device::ZuboDevice::GetInstance()) {
        device->Clear(flags, math3d::Color32(color), depth, stencil);
    }
}

void ClearRenderTargetOp::Reset() {
    flags = 0;
    color = 0;
    depth = 0.0f;
    stencil = 0;
}

void ClearRenderTargetOp::SetDepthClear(bool enable, float clearDepth) {
    if (enable) {
        flags |= device::kClearDepth;
        depth = clearDepth;
    } else {
        flags &= ~device::kClearDepth;
        depth = 0.0f;
    }
}

void ScissorOp::Apply() {
    if (device::ZuboDevice* device = device::ZuboDevice::GetInstance()) {
        device->SetScissorRect(math3d::_Rect<int>{left, top, right, bottom});
    }
}

void ScissorOp::Reset() { left = top = right = bottom = 0; }

void ViewportOp::Apply() {
    if (device::ZuboDevice* device = device::ZuboDevice::GetInstance()) {
        device->SetViewPort(device::Viewport{left, top, right, bottom, minDepth, maxDepth});
    }
}

void ViewportOp::Reset() {
    left = top = right = bottom = 0;
    minDepth = maxDepth = 0.0f;
}

}  // namespace zubo::render
