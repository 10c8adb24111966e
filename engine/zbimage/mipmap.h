#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

class Surface;

// Answers of Mipmap::GetType.
inline constexpr uint32_t kMipmapSurface = 0;
inline constexpr uint32_t kMipmapVolume = 1;
inline constexpr uint32_t kMipmapCube = 2;
inline constexpr uint32_t kMipmapSurfaceArray = 3;

// One mip level of a texture, of any shape. Levels are shared by pointer between the readers, the pyramid and the
// devices, so the surfaces a level hands out are open to change.
class Mipmap {
public:
    virtual ~Mipmap();

    // Surface 0's; 0 when the level has no surface 0.
    virtual uint32_t GetWidth() const;
    virtual uint32_t GetHeight() const;
    virtual uint32_t GetDepth() const = 0;
    // Empty past the end.
    virtual std::shared_ptr<Surface> GetSurface(unsigned index) const = 0;
    virtual uint32_t GetSurfaceCount() const = 0;
    // Replaces the pixels by their half-size resampling; false when the level cannot shrink or the resampling fails
    // (the pixels are then unchanged).
    virtual bool ShrinkInPlace() = 0;
    // A new level of half the size, resampled.
    virtual std::shared_ptr<Mipmap> CreateNextLevel() const = 0;
    // A new level of half the size and the same format whose pixels are not filled.
    virtual std::shared_ptr<Mipmap> AllocateNextLevel() const = 0;
    virtual bool FlipVertical() = 0;
    virtual bool FlipHorizontal() = 0;
    // Relabels the bytes (see SurfaceData::SetPixelFormat).
    virtual bool SetPixelFormat(const PixelFormat& format) = 0;
    virtual bool FlipDepth();
    virtual uint32_t GetType() const = 0;
    // Stretches to the next powers of two; false when already there or when the resampling fails.
    virtual bool MakePowerOfTwo() = 0;
    // A converted copy; empty when any part cannot be converted.
    virtual std::shared_ptr<Mipmap> Convert(const PixelFormat& target) const = 0;

    // The format of surface 0's data; 0 without one.
    PixelFormat GetPixelFormat() const;
};

// 1 + floor(log2(max(width, height, depth))); 1 for 1 x 1 x 1 (and for zero sizes).
unsigned GetMipLevelCount(unsigned width, unsigned height, unsigned depth);

// The halving rule of mip chains: below 2 stays 1.
inline unsigned HalveDimension(unsigned size) { return size < 2 ? 1 : size / 2; }

}  // namespace zubo::image
