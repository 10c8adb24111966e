#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_bitmap.h"

namespace zubo::image {

// Whether the source really holds height rows of rowBytes each at its pitch, so that converters never read past
// its bytes whatever data they are handed.
bool SourceHoldsRows(const SurfaceData& source, uint64_t rowBytes);
// Whether the source holds every block of its compressed format at its size.
bool SourceHoldsBlocks(const SurfaceData& source);

// Runs pixel(in, out) over every pixel, row by row: inBytes read and outBytes written per pixel, into a new bitmap
// of the target format with rows padded to 4 bytes. Empty when the source is short or allocation fails.
template <typename PixelFunction>
std::shared_ptr<SurfaceData> ConvertPixels(const SurfaceData& source, const PixelFormat& target, unsigned inBytes,
                                           unsigned outBytes, PixelFunction pixel) {
    const uint32_t width = source.GetWidth();
    const uint32_t height = source.GetHeight();
    if (!SourceHoldsRows(source, uint64_t{width} * inBytes)) {
        return nullptr;
    }
    std::shared_ptr<SurfaceDataBitmap> output = SurfaceDataBitmap::Create(width, height, target, 2);
    if (output == nullptr || output->GetPitch() < uint64_t{width} * outBytes) {
        return nullptr;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = source.GetData() + size_t{y} * source.GetPitch();
        uint8_t* out = output->GetData() + size_t{y} * output->GetPitch();
        for (uint32_t x = 0; x < width; ++x) {
            pixel(in + size_t{x} * inBytes, out + size_t{x} * outBytes);
        }
    }
    return output;
}

inline uint16_t ReadLE16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

inline void WriteLE16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace zubo::image
