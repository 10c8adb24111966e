#include "engine/render/render_target_surface.h"

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target_mgr.h"

namespace zubo::render {

RenderTargetSurface::RenderTargetSurface(RenderTargetMgr& registry, uint8_t id, std::string name,
                                         ITexture* resolveTexture, uint32_t width, uint32_t height,
                                         image::PixelFormat colorFormat, image::PixelFormat depthFormat,
                                         uint32_t multisample, uint8_t flag)
    : RenderTarget(registry, id, RenderTargetKind::Surface, std::move(name), depthFormat),
      resolveTexture(resolveTexture),
      flag(flag),
      surfaceWidth(width),
      surfaceHeight(height),
      colorFormat(colorFormat),
      multisample(multisample) {
    if (resolveTexture != nullptr) {
        resolveTexture->AddRef();
    }
    device::ZuboDevice* device = registry.GetOwner().GetDevice();
    if (this->colorFormat.value == 0 && device != nullptr) {
        this->colorFormat = device->GetDefaultColorFormat(true);
    }
}

RenderTargetSurface::~RenderTargetSurface() {
    if (resolveTexture != nullptr) {
        resolveTexture->Release();
    }
}

bool RenderTargetSurface::Create() {
    if (!colorSurfaces.empty()) {
        return true;
    }
    device::ZuboDevice* device = registry.GetOwner().GetDevice();
    if (device == nullptr) {
        return false;
    }
    deviceTarget.Reset();
    dirty = true;
    colorSurfaces.emplace_back(device->CreateRenderSurface(surfaceWidth, surfaceHeight, colorFormat, multisample));
    InitSurface(colorSurfaces.back());
    if (depthFormat.value != 0) {
        depthSurface = registry.CreateDepthSurface(colorSurfaces.front(), depthFormat);
    }
    RecomputeClearFlags();
    return true;
}

void RenderTargetSurface::Resolve() { CopyToTexture(resolveTexture); }

void RenderTargetSurface::UpdateSize() {
    width = surfaceWidth;
    height = surfaceHeight;
}

}  // namespace zubo::render
