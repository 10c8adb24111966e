#include "engine/render/text/glyph_bitmap_effects.h"

#include <algorithm>
#include <cstdlib>

namespace zubo::render {
namespace {

constexpr uint32_t kOutlineThreshold = 16640;
// Weights 2^(2r) of wider squares would overflow their sums.
constexpr int32_t kMaxBlurRadius = 15;

void SetWhite(uint8_t* pixel, uint8_t alpha) {
    pixel[0] = pixel[1] = pixel[2] = 255;
    pixel[3] = alpha;
}

}  // namespace

GlyphBitmap MakeOutline(const GlyphBitmap& glyph) {
    GlyphBitmap outline(glyph.width + 2, glyph.height + 2);
    for (uint32_t y = 0; y < outline.height; ++y) {
        for (uint32_t x = 0; x < outline.width; ++x) {
            bool covered = false;
            for (uint32_t sy = y < 2 ? 0 : y - 2; sy <= y && sy < glyph.height && !covered; ++sy) {
                for (uint32_t sx = x < 2 ? 0 : x - 2; sx <= x && sx < glyph.width; ++sx) {
                    const uint8_t* source = glyph.At(sx, sy);
                    if (uint32_t{source[0]} * source[3] >= kOutlineThreshold) {
                        covered = true;
                        break;
                    }
                }
            }
            if (covered) {
                SetWhite(outline.At(x, y), 255);
            }
        }
    }
    return outline;
}

GlyphBitmap MakeShadow(const GlyphBitmap& glyph) {
    GlyphBitmap shadow(glyph.width + 1, glyph.height + 1);
    for (uint32_t y = 0; y < glyph.height; ++y) {
        std::copy_n(glyph.At(0, y), size_t{glyph.width} * 4, shadow.At(1, y + 1));
    }
    return shadow;
}

GlyphBitmap Blur(const GlyphBitmap& bitmap, int32_t wanted) {
    const int32_t radius = std::clamp(wanted, 0, kMaxBlurRadius);
    GlyphBitmap blurred(bitmap.width, bitmap.height);
    uint64_t weightSum = 0;
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            weightSum += uint64_t{1} << (2 * radius - std::abs(dx) - std::abs(dy));
        }
    }
    const int64_t width = bitmap.width;
    const int64_t height = bitmap.height;
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            uint64_t sum = 0;
            for (int64_t dy = -radius; dy <= radius; ++dy) {
                const int64_t sy = y + dy;
                if (sy < 0 || sy >= height) {
                    continue;
                }
                for (int64_t dx = -radius; dx <= radius; ++dx) {
                    const int64_t sx = x + dx;
                    if (sx < 0 || sx >= width) {
                        continue;
                    }
                    const uint64_t weight = uint64_t{1} << (2 * radius - std::abs(dx) - std::abs(dy));
                    sum += weight * bitmap.At(static_cast<uint32_t>(sx), static_cast<uint32_t>(sy))[3];
                }
            }
            SetWhite(blurred.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)),
                     static_cast<uint8_t>(sum / weightSum));
        }
    }
    return blurred;
}

void KnockOut(GlyphBitmap& outline, const GlyphBitmap& glyph) {
    for (uint32_t y = 1; y + 1 < outline.height && y - 1 < glyph.height; ++y) {
        for (uint32_t x = 1; x + 1 < outline.width && x - 1 < glyph.width; ++x) {
            uint8_t* pixel = outline.At(x, y);
            pixel[3] = static_cast<uint8_t>(uint32_t{pixel[3]} * (255 - glyph.At(x - 1, y - 1)[3]) / 255);
        }
    }
}

}  // namespace zubo::render
