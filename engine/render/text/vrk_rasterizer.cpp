#include "engine/render/text/vrk_rasterizer.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "engine/render/glyph_pixel_allocator.h"
#include "engine/render/text/font_settings.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// The service's installed families, listed on first use and once more on a miss.
class FamilyList {
public:
    bool Holds(ISystemFonts& fonts, const std::string& family) {
        std::lock_guard<std::mutex> guard(lock);
        if (!listed) {
            Fill(fonts);
        }
        if (Contains(family)) {
            return true;
        }
        Fill(fonts);
        return Contains(family);
    }

private:
    void Fill(ISystemFonts& fonts) {
        names.clear();
        fonts.ListFamilies(names);
        listed = true;
    }
    bool Contains(const std::string& family) const {
        return std::find(names.begin(), names.end(), family) != names.end();
    }

    std::mutex lock;
    std::vector<std::string> names;
    bool listed = false;
};

FamilyList& Families() {
    static FamilyList list;
    return list;
}

std::string ChooseFamily(const std::string& family, ISystemFonts* fonts) {
    if (fonts == nullptr || Families().Holds(*fonts, family)) {
        return family;
    }
    return fonts->GetDefaultFamily();
}

}  // namespace

VrkRasterizer::VrkRasterizer(const FontSettings& settings, ISystemFonts* fonts)
    : FontRasterizer(settings, ChooseFamily(settings.family, fonts)), fonts(fonts) {}

bool VrkRasterizer::Create() {
    const float pixelSize = settings->PixelSize();
    SystemFontMetrics metrics;
    fontHandle =
        fonts != nullptr ? fonts->OpenFont(family, pixelSize, settings->IsBold(), settings->italic, metrics) : nullptr;
    if (fontHandle == nullptr) {
        common::LogError("font param not support: family:%s, isbold: %d, isitalic:%d, size:%f", family.c_str(),
                         settings->IsBold() ? 1 : 0, settings->italic ? 1 : 0, static_cast<double>(pixelSize));
        return false;
    }
    ascent = static_cast<int32_t>(metrics.ascender);
    descent = static_cast<int32_t>(metrics.descender);
    lineHeight = static_cast<int32_t>(metrics.lineHeight);
    return true;
}

bool VrkRasterizer::Request(uint16_t code, SystemGlyph& glyph, GlyphMetrics& metrics) {
    if (fontHandle == nullptr ||
        !fonts->RenderGlyph(fontHandle, code, settings->smoothing ? kSmoothMode : kPlainMode, glyph)) {
        return false;
    }
    metrics.width = glyph.width;
    metrics.height = glyph.rows;
    metrics.left = glyph.left;
    metrics.top = -glyph.top;
    metrics.advance = glyph.advance;
    return true;
}

bool VrkRasterizer::GetGlyphMetrics(uint16_t code, GlyphMetrics& metrics) {
    SystemGlyph glyph;
    return Request(code, glyph, metrics);
}

bool VrkRasterizer::Rasterize(uint16_t code, uint8_t* rgba) {
    SystemGlyph glyph;
    GlyphMetrics metrics;
    if (!Request(code, glyph, metrics)) {
        return false;
    }
    ToWhitePixels(glyph, rgba);
    return true;
}

bool VrkRasterizer::RasterizeNew(uint16_t code, GlyphMetrics& metrics, GlyphPixelAllocator& allocator) {
    SystemGlyph glyph;
    if (!Request(code, glyph, metrics)) {
        return false;
    }
    uint8_t* rgba = nullptr;
    try {
        rgba = reinterpret_cast<uint8_t*>(allocator(glyph.width, glyph.rows));
    } catch (const std::bad_alloc&) {
        return false;
    }
    ToWhitePixels(glyph, rgba);
    return true;
}

void VrkRasterizer::ToWhitePixels(const SystemGlyph& glyph, uint8_t* rgba) {
    const uint32_t levels = std::max<uint32_t>(glyph.greyLevels, 1);
    for (uint32_t y = 0; y < glyph.rows; ++y) {
        for (uint32_t x = 0; x < glyph.width; ++x) {
            const uint64_t index = uint64_t{y} * static_cast<uint32_t>(std::max(glyph.pitch, 0)) + x;
            const uint32_t coverage = index < glyph.bufferSize && glyph.buffer ? glyph.buffer[index] : 0;
            uint8_t* pixel = rgba + (size_t{y} * glyph.width + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<uint8_t>(std::min<uint32_t>(coverage * 255 / levels, 255));
        }
    }
}

}  // namespace zubo::render
