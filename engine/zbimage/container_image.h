#pragma once

#include <memory>

#include "engine/zbimage/image.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

// The fields and answers that the DDS, PVR, KTX, PKM and ASTC readers share. The levels are windows onto the
// file's buffer, so they keep it alive.
class ContainerImage : public Image {
public:
    // The colour levels; there is no separate alpha image.
    std::shared_ptr<Pyramid> GetFullPyramid(bool alpha) const override;
    TextureType GetTextureType() const override { return textureType; }
    bool IsArray() const override { return isArray; }
    bool HasAlphaImage() const override { return false; }
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    // From the mip flag of the pyramid.
    bool IsBottomUp() const override;

    uint32_t GetDepth() const { return depth; }
    PixelFormat GetPixelFormat() const { return pixelFormat; }

protected:
    // The most levels a chain of this size can have; the depth counts for volumes only.
    unsigned GetFullMipCount() const;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    bool isArray = false;
    PixelFormat pixelFormat;
    TextureType textureType = TEX_2D;
    std::shared_ptr<Pyramid> pyramid;
};

}  // namespace zubo::image
