#pragma once

#include <cstdint>

#include "engine/device/device_resource.h"
#include "engine/utils/ref_ptr.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::device {

class DeviceTexture;

// A surface to render into: one that owns its API surface, or a level (and cube face) of a texture.
class DeviceRenderSurface : public DeviceResource {
public:
    // Owns its API surface.
    DeviceRenderSurface(uint32_t width, uint32_t height, image::PixelFormat format, uint32_t multisample);
    // A level of a texture: size and format are the texture's, multisample count 1.
    DeviceRenderSurface(const RefPtr<DeviceTexture>& texture, uint32_t level, uint32_t face);
    ~DeviceRenderSurface() override;

    // Creates or fetches the API surface.
    virtual void Init() = 0;

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetMultisample() const { return multisample; }
    uint32_t GetMipLevel() const { return mipLevel; }
    uint32_t GetFace() const { return face; }
    image::PixelFormat GetFormat() const { return format; }
    // Null for a surface that owns its API surface.
    const RefPtr<DeviceTexture>& GetTexture() const { return texture; }

protected:
    uint32_t width;
    uint32_t height;
    uint32_t multisample;
    uint32_t mipLevel = 0;
    uint32_t face = 0;
    image::PixelFormat format;
    RefPtr<DeviceTexture> texture;
};

}  // namespace zubo::device
