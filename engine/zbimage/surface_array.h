#pragma once

#include <memory>
#include <vector>

#include "engine/zbimage/mipmap.h"

namespace zubo::image {

class VolumeData;

// A level of equal two-dimensional layers kept in one volume data, a surface over each layer made when asked for. An
// array that could not be made is empty and answers 0 for its sizes and its surface count.
class SurfaceArray : public Mipmap {
public:
    // The volume data must be sliceable; otherwise a message is reported and the array stays empty.
    explicit SurfaceArray(std::shared_ptr<VolumeData> volumeData);
    // Copies the layers into one new volume data; layers that differ in size or format leave the array empty.
    explicit SurfaceArray(const std::vector<std::shared_ptr<Surface>>& layers);

    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    uint32_t GetDepth() const override;
    std::shared_ptr<Surface> GetSurface(unsigned index) const override;
    uint32_t GetSurfaceCount() const override;
    bool ShrinkInPlace() override;
    std::shared_ptr<Mipmap> CreateNextLevel() const override;
    std::shared_ptr<Mipmap> AllocateNextLevel() const override { return nullptr; }
    bool FlipVertical() override;
    bool FlipHorizontal() override;
    bool SetPixelFormat(const PixelFormat& format) override;
    bool FlipDepth() override;
    uint32_t GetType() const override { return kMipmapSurfaceArray; }
    bool MakePowerOfTwo() override;
    std::shared_ptr<Mipmap> Convert(const PixelFormat& target) const override;

    const std::shared_ptr<VolumeData>& GetVolumeData() const { return volumeData; }

private:
    void Adopt(std::shared_ptr<VolumeData> data);
    // Layer 0 exists and can be halved.
    bool CanShrink() const;

    std::shared_ptr<VolumeData> volumeData;
};

}  // namespace zubo::image
