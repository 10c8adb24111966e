#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zubo::render {

class GlyphPixelAllocator;
struct FontSettings;

// The metrics of one glyph's bitmap: its size, its left and top offset from the pen (top negative
// above the baseline) and its advance, in pixels.
struct GlyphMetrics {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t advance = 0;
};

// Turns characters of a font into white RGBA bitmaps whose alpha is the coverage.
class FontRasterizer {
public:
    FontRasterizer(const FontSettings& settings, std::string family) : settings(&settings), family(std::move(family)) {}
    virtual ~FontRasterizer() = default;
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // Opens the font at the settings' size and style; false (no font kept) when it cannot.
    virtual bool Create() = 0;
    virtual void Destroy() { fontHandle.reset(); }
    virtual bool GetGlyphMetrics(uint16_t code, GlyphMetrics& metrics) = 0;
    // Writes width x height 4-byte pixels.
    virtual bool Rasterize(uint16_t code, uint8_t* rgba) = 0;
    // Measures, has the allocator make the pixel buffer and draws into it; false (allocator not
    // called) when the character has no glyph, and false when the allocator refuses the buffer.
    virtual bool RasterizeNew(uint16_t code, GlyphMetrics& metrics, GlyphPixelAllocator& allocator);

    const std::string& GetFamily() const { return family; }
    int32_t GetAscent() const { return ascent; }
    int32_t GetDescent() const { return descent; }
    int32_t GetLineHeight() const { return lineHeight; }
    bool HasFont() const { return fontHandle != nullptr; }

protected:
    const FontSettings* settings;
    std::string family;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t lineHeight = 0;
    std::shared_ptr<void> fontHandle;
};

}  // namespace zubo::render
