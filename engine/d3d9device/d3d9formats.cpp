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
        if (candidate->code == code && candidate->name == name) {
            return candidate;
        }
    }
    return PixelFormat::UNKNOWN();
}

void CopyRows(const uint8_t* source, uint32_t sourcePitch, uint8_t* destination, uint32_t destinationPitch,
              uint32_t width, uint32_t height, uint32_t bytesPerPixel, bool forceAlpha) {
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* from = source + static_cast<size_t>(y) * sourcePitch;
        uint8_t* to = destination + static_cast<size_t>(y) * destinationPitch;
        std::memcpy(to, from, rowBytes);
        if (forceAlpha && bytesPerPixel == 4) {
            for (uint32_t x = 0; x < width; ++x) {
                to[x * 4 + 3] = 0xFF;
            }
        }
    }
}

}  // namespace zubo::device
