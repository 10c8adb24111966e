#pragma once

#include <cstdint>
#include <vector>

namespace zubo::render {

// A glyph bitmap of width x height R, G, B, A pixels.
struct GlyphBitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;

    GlyphBitmap() = default;
    GlyphBitmap(uint32_t width, uint32_t height) : width(width), height(height), rgba(size_t{width} * height * 4) {}
    uint8_t* At(uint32_t x, uint32_t y) { return &rgba[(size_t{y} * width + x) * 4]; }
    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgba[(size_t{y} * width + x) * 4]; }
};

// One pixel wider on every side: opaque white where a source pixel within two columns left and two
// rows up has red x alpha of at least 16640, else empty.
GlyphBitmap MakeOutline(const GlyphBitmap& glyph);
// One pixel larger, the glyph moved one pixel right and down.
GlyphBitmap MakeShadow(const GlyphBitmap& glyph);
// White, alpha the mean of the (2r + 1) square around each pixel weighted 2^(2r - |dx| - |dy|), with
// the pixels outside counting as 0; radii above 15 blur as 15.
GlyphBitmap Blur(const GlyphBitmap& bitmap, int32_t radius);
// Takes the glyph (one pixel in from the outline's corner) out of the outline's interior.
void KnockOut(GlyphBitmap& outline, const GlyphBitmap& glyph);

}  // namespace zubo::render
