#pragma once

#include <memory>

#include "engine/zbimage/surface_data.h"

struct FIBITMAP;

namespace zubo::image {

// Pixels held by the image-decoder library (FreeImage). Its first scan line is the bottom row of the picture.
class SurfaceDataFI : public SurfaceData {
public:
    // Takes ownership of the bitmap; a palette bitmap is replaced by its 32-bit conversion. Empty for a null
    // bitmap.
    static std::shared_ptr<SurfaceDataFI> Create(FIBITMAP* bitmap);
    // As Create, labelled with the given format; empty (the bitmap released) unless the bitmap has exactly the
    // format's bits per pixel, so the label always describes the bytes.
    static std::shared_ptr<SurfaceDataFI> CreateLabelled(FIBITMAP* bitmap, const PixelFormat& format);

    explicit SurfaceDataFI(FIBITMAP* bitmap);
    ~SurfaceDataFI() override;
    SurfaceDataFI(const SurfaceDataFI&) = delete;
    SurfaceDataFI& operator=(const SurfaceDataFI&) = delete;

    uint8_t* GetData() override;
    const uint8_t* GetData() const override;
    uint32_t GetSize() const override;
    PixelFormat GetPixelFormat() const override { return pixelFormat; }
    uint32_t GetPitch() const override;
    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    bool SetPixelFormat(const PixelFormat& format) override;
    std::shared_ptr<SurfaceData> Resize(unsigned width, unsigned height) const override;
    bool FlipVertical() override;
    bool FlipHorizontal() override;
    std::shared_ptr<uint8_t> Encode(unsigned fileType, uint32_t* encodedSize) override;

private:
    FIBITMAP* bitmap;
    PixelFormat pixelFormat;
};

// The pixel format of a decoder bitmap: by image type, and for plain bitmaps by depth (0 when none fits).
PixelFormat PixelFormatFromFreeImage(FIBITMAP* bitmap);

// A new decoder bitmap holding a copy of the pixels, row 0 in scan line 0; null unless the format is
// uncompressed with 1, 4, 8, 16, 24 or 32 bits per pixel. One- and four-bit images get a grey ramp palette.
FIBITMAP* BitmapFromSurfaceData(const SurfaceData& data);

}  // namespace zubo::image
