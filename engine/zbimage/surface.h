#pragma once

#include <memory>

#include "engine/zbimage/mipmap.h"

namespace zubo::image {

class SurfaceData;

// A two-dimensional level. Always owned by a shared pointer, through which it hands itself out as its surface 0.
class Surface : public Mipmap, public std::enable_shared_from_this<Surface> {
public:
    explicit Surface(std::shared_ptr<SurfaceData> data);
    // New pixels of its own, not cleared; no data for a compressed format.
    Surface(unsigned width, unsigned height, const PixelFormat& format, unsigned alignShift);

    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    uint32_t GetDepth() const override { return 1; }
    std::shared_ptr<Surface> GetSurface(unsigned index) const override;
    uint32_t GetSurfaceCount() const override { return 1; }
    bool ShrinkInPlace() override;
    std::shared_ptr<Mipmap> CreateNextLevel() const override;
    std::shared_ptr<Mipmap> AllocateNextLevel() const override;
    bool FlipVertical() override;
    bool FlipHorizontal() override;
    bool SetPixelFormat(const PixelFormat& format) override;
    uint32_t GetType() const override { return kMipmapSurface; }
    bool MakePowerOfTwo() override;
    std::shared_ptr<Mipmap> Convert(const PixelFormat& target) const override;

    // Replaces the pixels by their conversion; false (pixels kept) when there is none.
    bool ConvertInPlace(const PixelFormat& target);
    // Whether halving changes the size: the width or the height is above 1.
    bool CanShrink() const;

    const std::shared_ptr<SurfaceData>& GetData() const { return data; }

private:
    std::shared_ptr<SurfaceData> data;
};

// The pixels at power-of-two size as Surface::MakePowerOfTwo makes them; empty when the size is already a power of
// two or the resampling fails.
std::shared_ptr<SurfaceData> ResizeToPowerOfTwo(const SurfaceData& data);

}  // namespace zubo::image
