#pragma once

#include <memory>

#include "engine/zbimage/mipmap.h"

namespace zubo::image {

class VolumeData;

// A three-dimensional level: the volume data and, when it can be cut into slices, a surface over each slice made
// when asked for.
class Volume : public Mipmap {
public:
    explicit Volume(std::shared_ptr<VolumeData> volumeData);

    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    uint32_t GetDepth() const override;
    std::shared_ptr<Surface> GetSurface(unsigned index) const override;
    uint32_t GetSurfaceCount() const override;
    // Volumes are not resampled.
    bool ShrinkInPlace() override { return false; }
    std::shared_ptr<Mipmap> CreateNextLevel() const override { return nullptr; }
    std::shared_ptr<Mipmap> AllocateNextLevel() const override { return nullptr; }
    bool FlipVertical() override;
    bool FlipHorizontal() override;
    bool SetPixelFormat(const PixelFormat& format) override;
    bool FlipDepth() override;
    uint32_t GetType() const override { return kMipmapVolume; }
    bool MakePowerOfTwo() override { return false; }
    std::shared_ptr<Mipmap> Convert(const PixelFormat& target) const override;

    // The volume data's row pitch, for uploads.
    uint32_t GetRowPitch() const;
    const std::shared_ptr<VolumeData>& GetVolumeData() const { return volumeData; }

private:
    std::shared_ptr<VolumeData> volumeData;
};

// Shared by volumes and surface arrays, whose slices lie in one volume data.
namespace slices {

// A new surface over slice index; empty past the end, when the volume data is missing or not sliceable.
std::shared_ptr<Surface> MakeSurface(const VolumeData* volumeData, unsigned index);
// The number of slices; 0 when the volume data is missing or not sliceable.
uint32_t Count(const VolumeData* volumeData);
// The flip on every slice in order; false when not sliceable or at the first refusal.
bool FlipEach(const VolumeData* volumeData, bool vertical);
// Swaps slice i with slice depth - 1 - i through a temporary; false when not sliceable.
bool FlipDepth(const VolumeData* volumeData);

}  // namespace slices

}  // namespace zubo::image
