#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/image.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

class SurfaceData;

// Layout of the engine's compressed-block container, current (28-byte) and older (20-byte) header.
namespace comp_blks {

inline constexpr char kMagic[] = "CompBlks";
inline constexpr uint32_t kMagicSize = 8;
inline constexpr uint32_t kHeaderSize = 28;
inline constexpr uint32_t kOldHeaderSize = 20;
// Colour-format values that mark the older header: PVRTC 4-bit RGB and RGBA, 2-bit RGB and RGBA, ETC1.
inline constexpr uint32_t kFirstOldFormat = 10;
inline constexpr uint32_t kLastOldFormat = 14;
// GL_ALPHA8: an alpha image of one byte a pixel.
inline constexpr uint32_t kAlphaA8 = 0x803C;

}  // namespace comp_blks

// Where the visible content sits in the block grid.
struct ImageCompBlksShape {
    uint16_t width;
    uint16_t height;
    uint16_t contentWidth;
    uint16_t contentHeight;
    uint16_t borderX;
    uint16_t borderY;
};

// One block-compressed picture with an optional separate alpha image. The levels are made on every request; PVRTC
// images are then rebuilt into the square, power-of-two, Morton-ordered layout those textures need.
class ImageCompBlks : public Image {
public:
    // Empty on any failure.
    static std::shared_ptr<Image> Create(std::shared_ptr<uint8_t> buffer, uint32_t size);

    // A one-level pyramid of the colour image, or of the alpha image (empty when there is none).
    std::shared_ptr<Pyramid> GetFullPyramid(bool alpha) const override;
    TextureType GetTextureType() const override { return TEX_2D; }
    bool IsArray() const override { return false; }
    bool HasAlphaImage() const override { return alphaFormat != PixelFormat(); }
    ImageFileType GetFileType() const override { return kImageFileCompBlks; }
    uint32_t GetWidth() const override { return shape.width; }
    uint32_t GetHeight() const override { return shape.height; }
    bool IsBottomUp() const override { return false; }

    const ImageCompBlksShape& GetShape() const { return shape; }
    PixelFormat GetColourFormat() const { return colourFormat; }
    PixelFormat GetAlphaFormat() const { return alphaFormat; }
    uint64_t GetTotalSize() const { return totalSize; }
    // The colour blocks row by row as stored, and the alpha image (null and 0 when there is none).
    const uint8_t* GetColourBlocks() const { return buffer.get() + dataOffset; }
    uint64_t GetColourSize() const { return colourSize; }
    const uint8_t* GetAlphaData() const { return alphaSize != 0 ? buffer.get() + alphaOffset : nullptr; }
    uint64_t GetAlphaSize() const { return alphaSize; }

private:
    // Checks the shape against the block grid and the sizes against the buffer, filling the derived fields.
    bool Measure(uint32_t headerSize, uint32_t size);
    std::shared_ptr<SurfaceData> MakeSquarePVRTC(uint64_t offset) const;
    std::shared_ptr<SurfaceData> MakeSquareA8() const;
    // The side of the square PVRTC image.
    unsigned GetSquareSide() const;

    ImageCompBlksShape shape{};
    uint32_t blocksX = 0;
    uint32_t blocksY = 0;
    PixelFormat colourFormat;
    PixelFormat alphaFormat;
    std::shared_ptr<uint8_t> buffer;
    uint64_t totalSize = 0;
    uint64_t colourSize = 0;
    uint32_t dataOffset = 0;
    uint64_t alphaSize = 0;
    uint64_t alphaOffset = 0;
};

}  // namespace zubo::image
