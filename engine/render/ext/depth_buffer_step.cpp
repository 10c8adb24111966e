/*
 * Creates the scene depth texture at back buffer size and serves scaled variants on request. Init
 * checks the device, chooses a format and calls Create; GetDepthTexture later adds other scales to
 * a cache. Release drops the textures but keeps the format and support flag, which lets Create
 * alone rebuild the main texture after a device reset.
 */
#include "engine/render/ext/depth_buffer_step.h"

#include "engine/device/device_caps.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr uint32_t kDirect3DAdapterKind = 1;
constexpr uint32_t kFirstOpenGLAdapterKind = 4;
constexpr uint32_t kLastOpenGLAdapterKind = 8;
constexpr const char* kDepthTextureName = "depth_texture";
// Scales come from pipeline descriptions: one giving no pixels or a side past this makes nothing.
constexpr float kMaxScaledSide = 16384.0f;

}  // namespace

DepthBufferStep& DepthBufferStep::Instance() {
    static DepthBufferStep step;
    return step;
}

// After Shutdown this finds nothing to do, since Release nulls the main pointer and empties the
// cache.
DepthBufferStep::~DepthBufferStep() { Release(); }

image::PixelFormat DepthBufferStep::DepthFormatFor(uint32_t adapterKind) {
    if (adapterKind == kDirect3DAdapterKind) {
        return image::PixelFormat(kDirect3DDepthFormat);
    }
    if (adapterKind >= kFirstOpenGLAdapterKind && adapterKind <= kLastOpenGLAdapterKind) {
        return image::PixelFormat(kOpenGLDepthFormat);
    }
    return image::PixelFormat();
}

bool DepthBufferStep::Init() {
    D3DDevice* owner = GetExtServices().owner;
    device::ZuboDevice* device = owner != nullptr ? owner->GetDevice() : nullptr;
    if (device == nullptr || !device->GetCaps().FurtherFlag(device::kCapDepthTextures)) {
        return false;
    }
    format = DepthFormatFor(device->GetAdapters().apiKind);
    // The OpenGL code reads as a two-channel colour format in our image library, which a GL device
    // cannot make; such a device takes the packed depth-stencil format its depth textures come in.
    if (!device->IsTextureFormatSupported(format) && device->IsTextureFormatSupported(image::PixelFormat::D24S8)) {
        format = image::PixelFormat::D24S8;
    }
    // Has to be set before Create, because MakeTexture refuses to work without it.
    supported = true;
    if (!Create()) {
        common::LogError("Depth Buffer Texture Create Error");
        return false;
    }
    return true;
}

bool DepthBufferStep::Create() {
    // Repeated calls keep the existing texture; a changed back buffer size is picked up only after
    // Release.
    if (created) {
        return true;
    }
    const D3DDevice* owner = GetExtServices().owner;
    if (owner == nullptr) {
        return false;
    }
    const RenderMode& mode = *owner->GetMode();
    // A zero back buffer side falls back to the mode's own: 0 with a mode width of 1280 gives
    // 1280.
    width = static_cast<uint32_t>(mode.backBufferWidth != 0 ? mode.backBufferWidth : mode.width);
    height = static_cast<uint32_t>(mode.backBufferHeight != 0 ? mode.backBufferHeight : mode.height);
    if (enabled) {
        main = MakeTexture(width, height);
    }
    // While disabled this counts as created with main still null. Enabling the step afterwards
    // therefore takes effect only after a Release and another Create.
    created = !enabled || main != nullptr;
    return created;
}

// The caller keeps the returned reference, in main or the scaled cache, until Release drops it.
// Null means the failure was logged.
ITexture* DepthBufferStep::MakeTexture(uint32_t textureWidth, uint32_t textureHeight) {
    if (!supported) {
        common::LogError("Device does not support %d", static_cast<int>(format.value));
        return nullptr;
    }
    IRenderer* renderer = GetExtServices().renderer;
    ITexture* texture = renderer != nullptr ? renderer->CreateEmptyTexture(
                                                  kDepthTextureName, static_cast<int32_t>(textureWidth),
                                                  static_cast<int32_t>(textureHeight), format.value, true, 1, 0, 0)
                                            : nullptr;
    if (texture == nullptr) {
        common::LogError("Failed to create empty texture (%d*%d)!", static_cast<int>(textureWidth),
                         static_cast<int>(textureHeight));
    }
    return texture;
}

ITexture* DepthBufferStep::GetDepthTexture(float scale) {
    if (scale == 1.0f) {
        return main;
    }
    for (const auto& [made, texture] : scaled) {
        // Scales match by exact float value, so two nearly equal scales get separate textures.
        if (made == scale) {
            return texture;
        }
    }
    // Sized by the scale asked for, so each scaled target gets depth of its own size.
    const float scaledWidth = static_cast<float>(width) * scale;
    const float scaledHeight = static_cast<float>(height) * scale;
    // Written as a negated range test so that a NaN scale, which fails every comparison, is
    // rejected too. It also keeps the casts below in range, and before Create the zero size ends
    // here.
    if (!(scaledWidth >= 1.0f && scaledHeight >= 1.0f && scaledWidth <= kMaxScaledSide &&
          scaledHeight <= kMaxScaledSide)) {
        return nullptr;
    }
    // The casts drop fractions: a width of 1366 at scale 0.25 is 341.5 and becomes 341.
    ITexture* texture = MakeTexture(static_cast<uint32_t>(scaledWidth), static_cast<uint32_t>(scaledHeight));
    // A failure is not cached, so the next request for that scale tries again.
    if (texture != nullptr) {
        scaled.emplace_back(scale, texture);
    }
    return texture;
}

// Pointers handed out by GetDepthTexture must not be relied on past this call; callers ask again
// after the next Create.
void DepthBufferStep::Release() {
    if (main != nullptr) {
        main->Release();
        main = nullptr;
    }
    for (auto& [scale, texture] : scaled) {
        texture->Release();
    }
    scaled.clear();
    // Without this, the next Create would return early and leave main null.
    created = false;
}

}  // namespace zubo::render
