/*
 * Answers the mirrors' requests by passing them to the renderer, the device owner and the render
 * target manager. A mirror first asks for the back buffer's size, then for a texture, then for a
 * target over that texture, whose id it later uses to fetch or release the target. The three
 * objects are held by reference and must outlive this one.
 */
#include "engine/render/mirror/renderer_mirror_services.h"

#include "engine/device/device_records.h"
#include "engine/device/zubo_device.h"
#include "engine/render/camera_base.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_target_services.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"

namespace zubo::render {
namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;

}  // namespace

void RendererMirrorServices::GetBackBufferSize(uint32_t& width, uint32_t& height) {
    const RenderMode* mode = owner.GetMode();
    // A back buffer dimension of 0 falls back to the mode's own, separately for width and height.
    // The owner must have a mode by now.
    width = static_cast<uint32_t>(mode->backBufferWidth != 0 ? mode->backBufferWidth : mode->width);
    height = static_cast<uint32_t>(mode->backBufferHeight != 0 ? mode->backBufferHeight : mode->height);
}

ITexture* RendererMirrorServices::CreateTargetTexture(const char* name, uint32_t width, uint32_t height) {
    ITargetTextureFactory* factory = targets.GetTextureFactory();
    device::ZuboDevice* device = owner.GetDevice();
    // A zero size can come from the quality shift: a back buffer 3 pixels high at quality 0 gives
    // 3 >> 2 = 0.
    if (factory == nullptr || device == nullptr || width == 0 || height == 0) {
        return nullptr;
    }
    ITexture* texture = factory->CreateEmptyTexture(width, height, device->GetDefaultColorFormat(true), 1, 0);
    if (texture != nullptr) {
        texture->SetId(name);
    }
    return texture;
}

uint8_t RendererMirrorServices::CreateTarget(const char* name, ITexture* texture, image::PixelFormat depthFormat) {
    RenderTarget* target = targets.CreateTarget(name, texture, nullptr, depthFormat, 0);
    if (target == nullptr) {
        // PlanarMirror reads 0 as having no target and then skips the release.
        return 0;
    }
    target->SetClearColor(kOpaqueBlack);
    target->SetClearEnabled(true);
    return target->GetId();
}

RenderTarget* RendererMirrorServices::GetTarget(uint8_t id) { return targets.GetTarget(id); }

void RendererMirrorServices::ReleaseTarget(uint8_t id) { targets.ReleaseTarget(id); }

std::unique_ptr<CameraBase> RendererMirrorServices::CreateCamera() {
    // Device types other than D3D9 get the OpenGL depth range of -1 to 1; the wrong range would
    // misplace the clip planes.
    const bool openGL = owner.GetDeviceType() != device::kDeviceTypeD3D9;
    return std::make_unique<CameraBase>(openGL ? DepthRange::MinusOneToOne : DepthRange::ZeroToOne, &targets);
}

void RendererMirrorServices::SetCurrentStep(RenderStep* step) { renderer.SetCurrentStep(step); }

}  // namespace zubo::render
