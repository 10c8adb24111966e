/*
 * Records a surface's size, format and place in a texture; creating the API surface is left to
 * Init.
 */
#include "engine/device/device_render_surface.h"

#include "engine/device/device_texture.h"

namespace zubo::device {

DeviceRenderSurface::DeviceRenderSurface(uint32_t width, uint32_t height, image::PixelFormat format,
                                         uint32_t multisample)
    : width(width), height(height), multisample(multisample), format(format) {}

DeviceRenderSurface::DeviceRenderSurface(const RefPtr<DeviceTexture>& texture, uint32_t level, uint32_t face)
    : width(texture ? texture->GetWidth() : 0),
      height(texture ? texture->GetHeight() : 0),
      multisample(1),
      mipLevel(level),
      face(face),
      format(texture ? texture->GetFormat() : image::PixelFormat()),
      texture(texture) {}

DeviceRenderSurface::~DeviceRenderSurface() = default;

}  // namespace zubo::device
