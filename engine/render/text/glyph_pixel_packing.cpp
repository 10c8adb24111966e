#include "engine/render/text/glyph_pixel_packing.h"

namespace zubo::render {

uint32_t GlyphAtlasBytesPerPixel(image::PixelFormat format) {
    if (format == image::PixelFormat::A8R8G8B8 || format == image::PixelFormat::A8B8G8R8) {
        return 4;
    }
    if (format == image::PixelFormat::A4R4G4B4 || format == image::PixelFormat::A8L8) {
        return 2;
    }
    return 0;
}

bool PackGlyphPixel(image::PixelFormat format, const uint8_t* rgba, uint8_t* out) {
    const uint8_t r = rgba[0];
    const uint8_t g = rgba[1];
    const uint8_t b = rgba[2];
    const uint8_t a = rgba[3];
    if (format == image::PixelFormat::A8R8G8B8) {
        out[0] = b;
        out[1] = g;
        out[2] = r;
        out[3] = a;
    } else if (format == image::PixelFormat::A8B8G8R8) {
        out[0] = r;
        out[1] = g;
        out[2] = b;
        out[3] = a;
    } else if (format == image::PixelFormat::A4R4G4B4) {
        out[0] = static_cast<uint8_t>((g & 0xF0) | b >> 4);
        out[1] = static_cast<uint8_t>((a & 0xF0) | r >> 4);
    } else if (format == image::PixelFormat::A8L8) {
        out[0] = r;
        out[1] = a;
    } else {
        return false;
    }
    return true;
}

}  // namespace zubo::render
