#pragma once

#include <cstdint>
#include <memory>

#include "platform/d3d9/d3d9_types.h"

namespace zubo::image {
struct PixelFormat;
}

namespace zubo::device {

class PixelFormat;

// The device pixel format of a Direct3D format, through the image library's name of it; "UNKNOWN" when none.
std::shared_ptr<const PixelFormat> DevicePixelFormatOf(d3d9api::D3DFORMAT format);

// Copies rows of rowBytes between pitches.
void CopyPlane(const uint8_t* source, size_t sourcePitch, uint8_t* destination, size_t destinationPitch,
               size_t rowBytes, uint32_t rows);

// Copies height rows of width pixels between pitches; with forceAlpha every 32-bit pixel gets a top byte of 0xFF.
void CopyRows(const uint8_t* source, uint32_t sourcePitch, uint8_t* destination, uint32_t destinationPitch,
              uint32_t width, uint32_t height, uint32_t bytesPerPixel, bool forceAlpha);

}  // namespace zubo::device
