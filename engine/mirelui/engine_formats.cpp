/*
 * Converts between the toolkit's format numbers and engine formats, and swaps the two 8-bit RGBA
 * byte orders.
 */
#include "engine/mirelui/engine_formats.h"

#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::mirelui {
namespace {

constexpr uint64_t kFirstDescriptor = 256;

}  // namespace

image::PixelFormat EngineFormat(uint64_t value) {
    // 37 is looked up in the table, while 256 and above is taken as the descriptor itself.
    return value < kFirstDescriptor ? image::FindPixelFormatEntry(static_cast<unsigned>(value))
                                    : image::PixelFormat(value);
}

uint32_t EngineFormatCode(const image::PixelFormat& format) { return image::FindPixelFormatValue(format); }

// Applying this twice gives back the format it started from.
image::PixelFormat OtherRgbaByteOrder(const image::PixelFormat& format) {
    if (format == image::PixelFormat::A8B8G8R8) {
        return image::PixelFormat::A8R8G8B8;
    }
    if (format == image::PixelFormat::A8R8G8B8) {
        return image::PixelFormat::A8B8G8R8;
    }
    return format;
}

}  // namespace zubo::mirelui
