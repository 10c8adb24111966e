/*
 * Finds the device pixel format for a Direct3D format by name and copies pixel rows between
 * buffers of different pitch.
 */
#include "engine/d3d9device/d3d9formats.h"

#include <cstring>

#include "engine/device/pixel_format.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::device {

std::shared_ptr<const PixelFormat> DevicePixelFormatOf(d3d9api::D3DFORMAT format) {
    const std::string name = image::GetPixelFormatName(image::PixelFormatFromD3DFormat(format));
    for (unsigned code = 1; code < kPixelFormatCodeCount; ++code) {
        std::shared_ptr<const PixelFormat> candidate = GetPixelFormat(code);
        // A candidate must also report the code it was asked for, so a format returned in place of
        // another code is not taken for a match.
        if (candidate->code == code && candidate->name == name) {
            return candidate;
        }
    }
    return PixelFormat::UNKNOWN();
}

void CopyPlane(const uint8_t* source, size_t sourcePitch, uint8_t* destination, size_t destinationPitch,
               size_t rowBytes, uint32_t rows) {
    for (uint32_t y = 0; y < rows; ++y) {
        // Only rowBytes of each row are written, so padding up to the destination pitch keeps its
        // content.
        std::memcpy(destination + y * destinationPitch, source + y * sourcePitch, rowBytes);
    }
}

void CopyRows(const uint8_t* source, uint32_t sourcePitch, uint8_t* destination, uint32_t destinationPitch,
              uint32_t width, uint32_t height, uint32_t bytesPerPixel, bool forceAlpha) {
    CopyPlane(source, sourcePitch, destination, destinationPitch, static_cast<size_t>(width) * bytesPerPixel, height);
    if (!forceAlpha || bytesPerPixel != 4) {
        return;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* to = destination + static_cast<size_t>(y) * destinationPitch;
        for (uint32_t x = 0; x < width; ++x) {
            // Byte 3 is the top byte of a little-endian 32-bit pixel; x = 2 writes byte 11 of the
            // row.
            to[x * 4 + 3] = 0xFF;
        }
    }
}

}  // namespace zubo::device
