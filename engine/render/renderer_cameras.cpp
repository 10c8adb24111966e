// The cameras the world's scene cameras drive, and the main target's size they take their aspect from.
#include "engine/device/device_records.h"
#include "engine/render/camera_base.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/render_viewport.h"
#include "engine/render/renderer.h"

namespace zubo::render {

ICameraBase* Renderer::CreateRenderCamera() {
    const DepthRange range =
        owner.GetDeviceType() == device::kDeviceTypeD3D9 ? DepthRange::ZeroToOne : DepthRange::MinusOneToOne;
    return new CameraBase(range, &targets);
}

void Renderer::DestroyRenderCamera(ICameraBase* camera) { delete camera; }

bool Renderer::GetMainTargetSize(int32_t* width, int32_t* height) {
    Viewport viewport;
    if (!targets.GetTargetViewport(kBackBufferTargetId, viewport))
        return false;
    *width = static_cast<int32_t>(viewport.width);
    *height = static_cast<int32_t>(viewport.height);
    return true;
}

}  // namespace zubo::render
