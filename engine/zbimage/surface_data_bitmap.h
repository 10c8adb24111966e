#pragma once

#include <memory>

#include "engine/zbimage/surface_data.h"

namespace zubo::image {

// An image with a byte block of its own.
class SurfaceDataBitmap : public SurfaceData {
public:
    // pitch = GetRowPitch (format, width, alignShift); the bytes are not cleared. Empty for a compressed or
    // invalid format (pitch 0), for a size past 32 bits and when allocation fails.
    static std::shared_ptr<SurfaceDataBitmap> Create(unsigned width, unsigned height, const PixelFormat& format,
                                                     unsigned alignShift);

    SurfaceDataBitmap(const PixelFormat& format, uint32_t pitch, uint32_t width, uint32_t height,
                      std::unique_ptr<uint8_t[]> data, uint32_t size);

    uint8_t* GetData() override { return data.get(); }
    const uint8_t* GetData() const override { return data.get(); }
    uint32_t GetSize() const override { return size; }
    PixelFormat GetPixelFormat() const override { return pixelFormat; }
    uint32_t GetPitch() const override { return pitch; }
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    bool SetPixelFormat(const PixelFormat& format) override;

private:
    PixelFormat pixelFormat;
    uint32_t pitch;
    uint32_t width;
    uint32_t height;
    uint32_t size;
    std::unique_ptr<uint8_t[]> data;
};

}  // namespace zubo::image
