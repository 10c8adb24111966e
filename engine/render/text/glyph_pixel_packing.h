#pragma once

#include <cstdint>

#include "engine/zbimage/pixel_format.h"

namespace zubo::render {

// Bytes per pixel of the atlas formats glyphs can be written into; 0 for any other format.
uint32_t GlyphAtlasBytesPerPixel(image::PixelFormat format);

// Writes one R, G, B, A glyph pixel in the atlas format (A8R8G8B8 and A8B8G8R8 name the 32-bit word
// from its high byte: in memory B, G, R, A and R, G, B, A); false, writing nothing, for a format
// glyphs are not written into.
bool PackGlyphPixel(image::PixelFormat format, const uint8_t* rgba, uint8_t* out);

}  // namespace zubo::render
