/*
 * Turns a size level into texels and the device's capabilities into the facts the shadow maps
 * choose their formats by.
 */
#include "engine/render/shadow/shadow_map_formats.h"

#include <array>

#include "engine/device/zubo_device.h"

namespace zubo::render {
namespace {

constexpr std::array<uint32_t, 4> kBaseSizes = {256, 512, 1024, 2048};
// The driver kind the Direct3D 9 back end reports.
constexpr uint32_t kDirect3D9DriverKind = 1;

}  // namespace

// Level 3 gives 2048 and so a texture of 4096; levels -1 and 4 give 1 and a texture of 2, so the
// size is never zero.
uint32_t ShadowMapBaseSize(int32_t level) {
    return level >= 0 && static_cast<size_t>(level) < kBaseSizes.size() ? kBaseSizes[static_cast<size_t>(level)] : 1;
}

ShadowDeviceFacts GetShadowDeviceFacts(device::ZuboDevice* device) {
    ShadowDeviceFacts facts;
    if (device == nullptr) {
        return facts;
    }
    const device::DeviceCaps& caps = device->GetCaps();
    facts.depthTextures = caps.FurtherFlag(device::kCapDepthTextures);
    facts.floatTextures = caps.FurtherFlag(device::kCapFloatTextures);
    // The driver kind is tested first, so Direct3D 9 gets INTZ whatever its packed depth-stencil
    // flag says. The format is filled in even when depthTextures is false, and callers must test
    // that flag before using it.
    if (device->GetAdapters().apiKind == kDirect3D9DriverKind) {
        facts.depthFormat = image::PixelFormat::INTZ32;
    } else if (!caps.Flag(device::kCapPackedDepthStencil)) {
        facts.depthFormat = image::PixelFormat::D32f;
    } else {
        facts.depthFormat = image::PixelFormat::D24S8;
    }
    return facts;
}

}  // namespace zubo::render
