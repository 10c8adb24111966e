#pragma once

#include <cstdint>
#include <memory>

#include "engine/device/device_resource.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::image {
class Pyramid;
class SurfaceData;
class VolumeData;
}  // namespace zubo::image

namespace zubo::dyntex {
class IDynamicTexture;
}

namespace zubo::device {

// Dynamic textures are fed by a data provider.
enum class TextureKind : uint32_t { Texture2D = 0, Volume = 1, Cube = 2, Array2D = 3, Dynamic = 4 };

// A texture description; the back end makes the API texture in Init. Each back end adds its own
// binding operation after these.
class DeviceTexture : public DeviceResource {
public:
    DeviceTexture(TextureKind kind, uint32_t width, uint32_t height, uint32_t depth, uint32_t mipLevels,
                  image::PixelFormat format, bool renderable)
        : width(width),
          height(height),
          depth(depth),
          mipLevels(mipLevels),
          kind(kind),
          format(format),
          renderable(renderable) {}

    // Creates the API texture and fills it when levels are given.
    virtual void Init(std::shared_ptr<image::Pyramid> levels) = 0;
    // Writes a region of one level; z is the depth offset, cube face or array index. The plane serves
    // 2D, cube and array textures, the volume serves volume textures.
    virtual void Update(unsigned level, unsigned x, unsigned y, unsigned z, std::shared_ptr<image::SurfaceData> plane,
                        std::shared_ptr<image::VolumeData> volume, bool flag) = 0;
    // Copies level 0 into memory.
    virtual void GetPixelsData(void* destination) = 0;
    // Empty for an ordinary texture.
    virtual std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() = 0;
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetDepth() const { return depth; }
    uint32_t GetMipLevels() const { return mipLevels; }
    TextureKind GetKind() const { return kind; }
    image::PixelFormat GetFormat() const { return format; }
    bool IsRenderable() const { return renderable; }

protected:
    uint32_t width;
    uint32_t height;
    // Or the array size.
    uint32_t depth;
    uint32_t mipLevels;
    TextureKind kind;
    image::PixelFormat format;
    bool renderable;
};

}  // namespace zubo::device
