/*
 * Makes images that own their byte block. Create works out pitch and size before allocating and
 * turns each failure into an empty pointer, while the constructor just stores what it is given.
 */
#include "engine/zbimage/surface_data_bitmap.h"

#include <new>
#include <utility>

#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::image {

SurfaceDataBitmap::SurfaceDataBitmap(const PixelFormat& format, uint32_t rowPitch, uint32_t imageWidth,
                                     uint32_t imageHeight, std::unique_ptr<uint8_t[]> bytes, uint32_t byteCount)
    : pixelFormat(format),
      pitch(rowPitch),
      width(imageWidth),
      height(imageHeight),
      size(byteCount),
      data(std::move(bytes)) {}

std::shared_ptr<SurfaceDataBitmap> SurfaceDataBitmap::Create(unsigned width, unsigned height, const PixelFormat& format,
                                                             unsigned alignShift) {
    const unsigned pitch = GetRowPitch(format, width, alignShift);
    if (pitch == 0) {
        return nullptr;
    }
    // Multiplied in 64 bits: a pitch of 65536 with 65536 rows gives 4294967296, which would wrap
    // to 0 in 32 bits.
    const uint64_t size = uint64_t{pitch} * height;
    if (size > UINT32_MAX) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (bytes == nullptr) {
        return nullptr;
    }
    // The object itself is a second allocation that can throw; the byte block is then freed by its
    // unique pointer.
    try {
        return std::make_shared<SurfaceDataBitmap>(format, pitch, width, height, std::move(bytes),
                                                   static_cast<uint32_t>(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool SurfaceDataBitmap::SetPixelFormat(const PixelFormat& format) {
    if (!CanRelabelPixelFormat(pixelFormat, format)) {
        return false;
    }
    pixelFormat = format;
    return true;
}

}  // namespace zubo::image
