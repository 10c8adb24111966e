#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/image.h"

namespace zubo::image {

class SurfaceDataFI;

// A picture file (BMP, JPG, PNG, TGA, GIF, WebP) decoded by the image-decoder library. Its rows are stored
// bottom-up.
class ImageFI : public Image {
public:
    // Empty when the type has no decoder format or the decoder gives no bitmap.
    static std::shared_ptr<Image> Create(ImageFileType type, std::shared_ptr<uint8_t> buffer, uint32_t size);

    ImageFI(ImageFileType fileType, std::shared_ptr<SurfaceDataFI> surfaceData);

    // The picture with its mip chain completed by halving.
    std::shared_ptr<Pyramid> GetFullPyramid(bool alpha) const override;
    // The picture alone.
    std::shared_ptr<Pyramid> GetPyramid(bool alpha) const override;
    TextureType GetTextureType() const override { return TEX_2D; }
    bool IsArray() const override { return false; }
    bool HasAlphaImage() const override { return false; }
    ImageFileType GetFileType() const override { return fileType; }
    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    bool IsBottomUp() const override { return true; }

    const std::shared_ptr<SurfaceDataFI>& GetSurfaceData() const { return surfaceData; }

private:
    std::shared_ptr<Pyramid> MakePyramid(bool alpha, bool generate) const;

    ImageFileType fileType;
    std::shared_ptr<SurfaceDataFI> surfaceData;
};

}  // namespace zubo::image
