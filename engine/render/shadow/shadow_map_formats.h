#pragma once

#include <cstdint>

#include "engine/zbimage/pixel_format.h"

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::render {

// Base size of a size level: 256 to 2048 for levels 0 to 3, 1 for any other.
uint32_t ShadowMapBaseSize(int32_t level);
// The maps' textures are twice the base size.
inline uint32_t ShadowMapTextureSize(int32_t level) { return 2 * ShadowMapBaseSize(level); }

// What the device offers the shadow maps; all false without a device.
struct ShadowDeviceFacts {
    bool depthTextures = false;
    bool floatTextures = false;
    // INTZ on Direct3D 9; D32F without packed depth-stencil; D24S8 otherwise.
    image::PixelFormat depthFormat;
};
ShadowDeviceFacts GetShadowDeviceFacts(device::ZuboDevice* device);

}  // namespace zubo::render
