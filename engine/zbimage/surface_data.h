#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

// Pixel storage of one two-dimensional image, always held through shared pointers. The shape is fixed once
// made; only the pixel bytes and the format label change.
class SurfaceData {
public:
    virtual ~SurfaceData();

    virtual uint8_t* GetData() = 0;
    virtual const uint8_t* GetData() const = 0;
    // Bytes of the whole image.
    virtual uint32_t GetSize() const = 0;
    virtual PixelFormat GetPixelFormat() const = 0;
    // Bytes from one row to the next; 0 for a compressed format.
    virtual uint32_t GetPitch() const = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    // Relabels the bytes; refused (false, nothing changed) unless CanRelabelPixelFormat allows it.
    virtual bool SetPixelFormat(const PixelFormat& format) = 0;

    // A copy resampled with the bilinear filter of the image-decoder library; empty when the pixels cannot be
    // handed to it (see BitmapFromSurfaceData) or when its result would not keep this format's layout.
    virtual std::shared_ptr<SurfaceData> Resize(unsigned width, unsigned height) const;
    // In place; false for compressed formats and formats without whole bytes per pixel.
    virtual bool FlipVertical();
    virtual bool FlipHorizontal();
    // The image encoded as a picture file of that image file type (BMP 1, JPG 2, PNG 3, TGA 4, GIF 5, WEBP 6);
    // the byte count goes to encodedSize (0 on failure).
    virtual std::shared_ptr<uint8_t> Encode(unsigned fileType, uint32_t* encodedSize);
};

// 1 for values below 2, else the smallest power of two not below the value (0 when that does not fit).
unsigned NextPowerOfTwo(unsigned value);

}  // namespace zubo::image
