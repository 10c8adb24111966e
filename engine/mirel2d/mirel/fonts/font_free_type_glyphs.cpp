// The letters of a FreeType font: its rendered coverage, the stroked outline and their blend.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"

namespace mirel2d {
namespace {

// Becomes num_grays of the stroke's target bitmap, whose samples are single bytes, so coverage
// runs from 0 to 255.
constexpr int32_t kGreys = 256;

void clearLetter(Rect* outRect, int32_t* xAdvance) {
    outRect->size.width = 0.0f;
    outRect->size.height = 0.0f;
    *xAdvance = 0;
}

// The slot's bitmap as width x rows bytes of 8-bit coverage: rows come by pitch (which may differ
// from the width or run upwards) and 1-bit strikes are spread to 0 or 255.
unsigned char* tightCoverage(const FT_Bitmap& bitmap) {
    const size_t width = bitmap.width;
    // The caller owns this array and must free it with delete[].
    auto* copy = new unsigned char[width * bitmap.rows];
    // With a negative pitch the top row lies last in memory: 3 rows at pitch -4 start at buffer +
    // 8, then + 4, then + 0.
    const unsigned char* firstRow =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - static_cast<ptrdiff_t>(bitmap.rows - 1) * bitmap.pitch;
    for (size_t row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source = firstRow + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        unsigned char* target = copy + row * width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (size_t x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x80 >> 2 =
                // 0x20.
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            }
        } else {
            std::memcpy(target, source, width);
        }
    }
    return copy;
}

}  // namespace

bool FontFreeType::fitsSharedPage(uint32_t width, uint32_t rows) const {
    const int64_t page = uiSwitches().sharedTextureSize;
    // The stroke grows the letter on both sides: an outline of 1.5 rounds up to 2 and adds 4
    // pixels. The sums are 64-bit, so a huge width cannot wrap round and seem to fit.
    const int64_t border = 2 * static_cast<int64_t>(std::ceil(outlineSize));
    if (static_cast<int64_t>(width) + border <= page && static_cast<int64_t>(rows) + border <= page) {
        return true;
    }
    logWithLevel(0, "FontFreeType: a letter of %s at size %d (outline %g) is larger than a %d-pixel font page",
                 fontName.c_str(), fontSize, static_cast<double>(outlineSize), uiSwitches().sharedTextureSize);
    return false;
}

// Gives null with a zeroed rectangle and advance when the letter cannot be had. Otherwise the
// pixels either belong to the face's slot (needsFree false, valid until the next glyph is loaded
// into the face) or to the caller (needsFree true, freed with delete[]). Without an outline there
// is one byte a pixel, with one there are two.
unsigned char* FontFreeType::getGlyphBitmap(char16_t code, int32_t* outWidth, int32_t* outHeight, Rect* outRect,
                                            int32_t* xAdvance, bool* needsFree) {
    *needsFree = false;
    FT_Int32 flags = FT_LOAD_NO_AUTOHINT;
    if (distanceFieldEnabled) {
        // A distance field is drawn at many scales, so its shape is not fitted to the pixel grid
        // of a single size.
        flags |= FT_LOAD_NO_HINTING;
    }
    // Index 0 is the face's missing-glyph entry, so an unknown character ends as a cleared letter
    // and not as a placeholder box.
    const FT_UInt index = face != nullptr ? FT_Get_Char_Index(face, code) : 0;
    // Loaded first without rendering, so that a letter too large for a page costs no raster.
    if (index == 0 || FT_Load_Glyph(face, index, flags) != 0) {
        clearLetter(outRect, xAdvance);
        return nullptr;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Glyph_Metrics& metrics = slot->metrics;
    // Metrics are in 1/64 pixel and the shift rounds down, so 2 is added for partly covered edge
    // pixels: 1000 gives 15 + 2 = 17.
    if (!fitsSharedPage(static_cast<uint32_t>(std::abs(metrics.width) >> 6) + 2,
                        static_cast<uint32_t>(std::abs(metrics.height) >> 6) + 2) ||
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        clearLetter(outRect, xAdvance);
        return nullptr;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    // The bearing counts up from the baseline while the rectangle's y counts down, hence the
    // minus: a bearing of 640 becomes y = -10.
    outRect->setRect(static_cast<float>(metrics.horiBearingX >> 6), static_cast<float>(-(metrics.horiBearingY >> 6)),
                     static_cast<float>(metrics.width >> 6), static_cast<float>(metrics.height >> 6));
    *xAdvance = static_cast<int32_t>(metrics.horiAdvance >> 6);
    *outWidth = static_cast<int32_t>(bitmap.width);
    *outHeight = static_cast<int32_t>(bitmap.rows);
    unsigned char* glyph = bitmap.buffer;
    // The slot's buffer can be handed out as it is only when it is 8-bit and has no padding
    // between rows.
    const bool tight = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.pitch == static_cast<int>(bitmap.width);
    if (!tight && bitmap.rows > 0 && bitmap.width > 0) {
        glyph = tightCoverage(bitmap);
        *needsFree = true;
    }
    if (outlineSize <= 0.0f) {
        return glyph;
    }

    // The copy is needed because getGlyphBitmapWithOutline loads the glyph into the same slot
    // again, which replaces the bitmap read here.
    const size_t glyphBytes = static_cast<size_t>(*outWidth) * *outHeight;
    auto* copy = new unsigned char[std::max<size_t>(glyphBytes, 1)];
    if (glyphBytes > 0) {
        std::memcpy(copy, glyph, glyphBytes);
    }
    if (*needsFree) {
        delete[] glyph;
        *needsFree = false;
    }
    int32_t box[4] = {0, 0, 0, 0};
    unsigned char* outline = getGlyphBitmapWithOutline(code, box);
    if (outline == nullptr) {
        delete[] copy;
        clearLetter(outRect, xAdvance);
        return nullptr;
    }
    const int32_t glyphMinX = static_cast<int32_t>(outRect->origin.x);
    const int32_t glyphMaxX = glyphMinX + *outWidth;
    // Back to y counting up, as in the stroke's box: 12 rows with origin.y = -10 span from -2 to
    // 10.
    const int32_t glyphMinY = -*outHeight - static_cast<int32_t>(outRect->origin.y);
    const int32_t glyphMaxY = -static_cast<int32_t>(outRect->origin.y);
    const int32_t outlineMinX = box[0] >> 6;
    const int32_t outlineMaxX = box[2] >> 6;
    const int32_t outlineMinY = box[1] >> 6;
    const int32_t outlineMaxY = box[3] >> 6;
    const int32_t outlineWidth = outlineMaxX - outlineMinX;
    const int32_t outlineRows = outlineMaxY - outlineMinY;

    // The blend covers the union of letter and stroke. It starts zeroed, so pixels that neither of
    // them reaches stay empty.
    const int32_t blendMinX = std::min(glyphMinX, outlineMinX);
    const int32_t blendMaxY = std::max(glyphMaxY, outlineMaxY);
    const int32_t blendWidth = std::max(glyphMaxX, outlineMaxX) - blendMinX;
    const int32_t blendHeight = blendMaxY - std::min(glyphMinY, outlineMinY);
    auto* blend = new unsigned char[static_cast<size_t>(blendWidth) * blendHeight * 2]();
    const auto place = [&](const unsigned char* source, int32_t width, int32_t rows, int32_t column, int32_t top,
                           int channel) {
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const int32_t px = column + x;
                const int32_t py = top + y;
                if (px >= 0 && px < blendWidth && py >= 0 && py < blendHeight) {
                    blend[(static_cast<size_t>(py) * blendWidth + px) * 2 + channel] = source[y * width + x];
                }
            }
        }
    };
    // Channel 0 takes the stroke and channel 1 the letter. Rows count down from the blend's top:
    // with blendMaxY 12 and glyphMaxY 10 the letter starts in row 2.
    place(outline, outlineWidth, outlineRows, outlineMinX - blendMinX, blendMaxY - outlineMaxY, 0);
    place(copy, *outWidth, *outHeight, glyphMinX - blendMinX, blendMaxY - glyphMaxY, 1);
    // The top is moved down by the outline size: outline 2 and blendMaxY 12 give y = -10.
    outRect->setRect(static_cast<float>(blendMinX), outlineSize - static_cast<float>(blendMaxY),
                     static_cast<float>(blendWidth), static_cast<float>(blendHeight));
    *outWidth = blendWidth;
    *outHeight = blendHeight;
    delete[] copy;
    delete[] outline;
    *needsFree = true;
    return blend;
}

// Renders the stroked shape alone. The caller owns the result, and bbox, in 1/64 pixel, is written
// only on success.
unsigned char* FontFreeType::getGlyphBitmapWithOutline(char16_t code, int32_t bbox[4]) {
    if (face == nullptr || stroker == nullptr) {
        return nullptr;
    }
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // An embedded bitmap has no contour to stroke, so bitmaps are refused here.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return nullptr;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return nullptr;
    }
    unsigned char* coverage = nullptr;
    // The 0 picks the outer border. The 1 lets the stroked glyph replace the source in the same
    // variable, so the one FT_Done_Glyph below frees whichever is left.
    if (FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
        FT_BBox box{};
        // Grid fitting widens the box to whole pixels, so the shifts by 6 lose nothing.
        FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &box);
        const int64_t width = (box.xMax - box.xMin) >> 6;
        const int64_t rows = (box.yMax - box.yMin) >> 6;
        if (width >= 0 && rows >= 0 && fitsSharedPage(static_cast<uint32_t>(width), static_cast<uint32_t>(rows))) {
            // At least one byte is allocated, so an empty stroke still differs from the null of a
            // failure.
            coverage = new unsigned char[std::max<int64_t>(width * rows, 1)]();
            FT_Bitmap target{};
            target.width = static_cast<unsigned>(width);
            target.rows = static_cast<unsigned>(rows);
            target.pitch = static_cast<int>(width);
            target.buffer = coverage;
            target.pixel_mode = FT_PIXEL_MODE_GRAY;
            target.num_grays = kGreys;
            FT_Raster_Params params{};
            params.target = &target;
            params.source = outline;
            params.flags = FT_RASTER_FLAG_AA;
            // Moves the shape's lower left corner to the bitmap's origin. bbox keeps the position
            // from before the move, which the caller needs to line the stroke up with the letter.
            FT_Outline_Translate(outline, -box.xMin, -box.yMin);
            FT_Outline_Render(face->glyph->library, outline, &params);
            bbox[0] = static_cast<int32_t>(box.xMin);
            bbox[1] = static_cast<int32_t>(box.yMin);
            bbox[2] = static_cast<int32_t>(box.xMax);
            bbox[3] = static_cast<int32_t>(box.yMax);
        }
    }
    FT_Done_Glyph(glyph);
    return coverage;
}

}  // namespace mirel2d
