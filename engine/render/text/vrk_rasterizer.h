#pragma once

#include "engine/render/i_system_fonts.h"
#include "engine/render/text/font_rasterizer.h"

namespace zubo::render {

// The rasterizer over the system font service: one request measures and draws a glyph.
class VrkRasterizer final : public FontRasterizer {
public:
    // The service's render modes: grey levels of the smoothed and of the plain rendering.
    static constexpr int32_t kSmoothMode = 0x41;
    static constexpr int32_t kPlainMode = 2;

    // A family the service does not list is replaced by its default family.
    VrkRasterizer(const FontSettings& settings, ISystemFonts* fonts);

    bool Create() override;
    bool GetGlyphMetrics(uint16_t code, GlyphMetrics& metrics) override;
    bool Rasterize(uint16_t code, uint8_t* rgba) override;
    bool RasterizeNew(uint16_t code, GlyphMetrics& metrics, GlyphPixelAllocator& allocator) override;

    // The service's coverage bytes as white pixels with alpha = coverage x 255 / grey levels.
    static void ToWhitePixels(const SystemGlyph& glyph, uint8_t* rgba);

private:
    bool Request(uint16_t code, SystemGlyph& glyph, GlyphMetrics& metrics);

    ISystemFonts* fonts;
};

}  // namespace zubo::render
