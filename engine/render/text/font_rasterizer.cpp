/*
 * Gives rasterizers a default way to produce a glyph in one call: metrics first, then a buffer of
 * that size from the allocator, then the bitmap drawn into it.
 */
#include "engine/render/text/font_rasterizer.h"

#include <new>

#include "engine/render/glyph_pixel_allocator.h"

namespace zubo::render {

bool FontRasterizer::RasterizeNew(uint16_t code, GlyphMetrics& metrics, GlyphPixelAllocator& allocator) {
    if (!GetGlyphMetrics(code, metrics)) {
        return false;
    }
    uint32_t* pixels = nullptr;
    try {
        pixels = allocator(metrics.width, metrics.height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return Rasterize(code, reinterpret_cast<uint8_t*>(pixels));
}

}  // namespace zubo::render
