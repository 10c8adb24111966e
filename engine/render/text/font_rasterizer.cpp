#include "engine/render/text/font_rasterizer.h"

#include "engine/render/glyph_pixel_allocator.h"

namespace zubo::render {

bool FontRasterizer::RasterizeNew(uint16_t code, GlyphMetrics& metrics, GlyphPixelAllocator& allocator) {
    if (!GetGlyphMetrics(code, metrics)) {
        return false;
    }
    uint32_t* pixels = allocator(metrics.width, metrics.height);
    return Rasterize(code, reinterpret_cast<uint8_t*>(pixels));
}

}  // namespace zubo::render
