// The rich label's texture: the atoms laid out into lines and their glyphs written, in the
// colours the markup gives, into one RGBA picture.
#include <algorithm>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"
#include "engine/mirel2d/mirel/label/label_rich.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

using namespace RichDetail;

// Before the device is asked, the side every device of ours takes.
constexpr int32_t kFallbackLargestSide = 16384;

// A reported size of zero or less counts as not yet known.
int32_t LargestTextureSide() {
    const int32_t reported = Configuration::getInstance()->getMaxTextureSize();
    return reported > 0 ? reported : kFallbackLargestSide;
}

}  // namespace

// The order is fixed: parsing measures characters with the font, the layout needs those sizes, and
// drawing needs the positions. The caller owns the returned texture and must release it.
Texture2D* LabelRich::buildTexture() {
    if (!createFont()) {
        // Without a font the atoms of the previous text are discarded too. The sprites go first,
        // because dropImages finds them through the atoms that clear removes.
        dropImages();
        rich.clear();
        return nullptr;
    }
    parse();
    int32_t width = 0;
    int32_t height = 0;
    layout(&width, &height);
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Checked before the pixels are allocated, so an oversized text costs no buffer. Its atoms and
    // child sprites stay in place.
    if (const int32_t largest = LargestTextureSide(); width > largest || height > largest) {
        logWithLevel(0, "LabelRich: a text of %d x %d is larger than a texture (%d)", static_cast<int>(width),
                     static_cast<int>(height), static_cast<int>(largest));
        return nullptr;
    }
    // Four bytes per pixel, so 200 x 50 takes 40000. The zero fill leaves everything outside the
    // glyphs transparent, and widening before the multiplication keeps the product out of 32-bit
    // range.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    drawGlyphs(pixels, width, height);
    auto* texture = new Texture2D();
    if (!texture->initWithRawData(pixels.data(), pixels.size(), Texture2D::PixelFormat::RGBA8888, width, height,
                                  Size(static_cast<float>(width), static_cast<float>(height)))) {
        texture->release();
        return nullptr;
    }
    return texture;
}

// Characters get the y of their line's lower edge, counted down from the top of the picture, while
// images are placed upwards from the bottom as child sprites. The height includes spare rows under
// the last line: at font size 12, 12 / 10 + 1 = 2.2 is cut to 2, so two lines of 20 make 42 unless
// the box is taller. With no atoms both results are 0 and buildTexture makes no texture.
void LabelRich::layout(int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    if (rich.atoms.empty()) {
        return;
    }
    const auto maxWidth = static_cast<int32_t>(dimensions.width);
    const int32_t baseHeight = font->getFontMaxHeight();
    int32_t x = 0;
    int32_t y = 0;
    int32_t widest = 0;
    int32_t lineHeight = baseHeight;
    std::vector<AtomBase*> line;
    auto finishLine = [&] {
        y += lineHeight;
        // Image positions count from the bottom, so once the text outgrows the box, each further
        // line pushes the earlier images up. With a box height of 0 and lines of 20, an image on
        // the first line is set to 0 and moves to 20 when the second line closes.
        if (static_cast<float>(y) > dimensions.height) {
            for (AtomImage* image : imageAtoms) {
                image->addPositionY(static_cast<float>(lineHeight));
            }
        }
        // Runs after the shift because images of the closing line are already in imageAtoms;
        // setting their position here overrides the shift they just received.
        for (AtomBase* atom : line) {
            if (atom->kind == AtomKind::IMAGE) {
                atom->setPositionY(std::max(0.0f, dimensions.height - static_cast<float>(y)));
            } else {
                atom->setPositionY(static_cast<float>(y));
            }
        }
    };
    for (const auto& owned : rich.atoms) {
        AtomBase* atom = owned.get();
        const auto w = static_cast<int32_t>(atom->size.width);
        const auto h = static_cast<int32_t>(atom->size.height);
        // An atom must end short of the edge to stay: with a width of 100 and x at 90, a width of
        // 9 fits and 10 starts a new line. A width of 0 turns wrapping off, leaving EOL as the
        // only break.
        if (atom->kind != AtomKind::EOL && (maxWidth == 0 || x + w < maxWidth)) {
            line.push_back(atom);
            atom->setPositionX(static_cast<float>(x));
            x += w;
            lineHeight = std::max(lineHeight, h);
            widest = std::max(widest, x);
        } else {
            finishLine();
            line.assign(1, atom);
            atom->setPositionX(0.0f);
            x = w;
            lineHeight = baseHeight;
            widest = std::max(widest, w);
        }
        if (atom->kind == AtomKind::IMAGE) {
            // Borrowed pointers, valid until the next parse; dropImages empties the list before
            // that.
            imageAtoms.push_back(static_cast<AtomImage*>(atom));
        }
    }
    if (!line.empty()) {
        finishLine();
    }
    *width = widest;
    *height = std::max(y + static_cast<int32_t>(fontSize / 10.0f + 1.0f), static_cast<int32_t>(dimensions.height));
}

// Glyphs are written, not blended, and clipped to the picture on every side: a bearing may put a
// glyph's box left of the picture or past its right edge.
void LabelRich::drawGlyphs(std::vector<unsigned char>& pixels, int32_t width, int32_t height) {
    // Besides drawing, the walk stamps each character with the event range it lies in, or kNoEvent
    // outside any range.
    int32_t event = kNoEvent;
    for (const auto& owned : rich.atoms) {
        switch (owned->kind) {
            case AtomKind::COLOR: {
                drawColor = colorFromRgb(static_cast<const AtomColor&>(*owned).color);
                break;
            }
            case AtomKind::EVENT_START:
                event = static_cast<const AtomEventStart&>(*owned).eventIndex;
                break;
            case AtomKind::EVENT_END:
                event = kNoEvent;
                break;
            case AtomKind::CHAR: {
                auto& atom = static_cast<AtomChar&>(*owned);
                // Stored before the bitmap is fetched, so a character with nothing to draw still
                // carries its event.
                atom.eventIndex = event;
                int32_t glyphWide = 0;
                int32_t glyphHigh = 0;
                int32_t advance = 0;
                bool needsFree = false;
                Rect rect;
                unsigned char* coverage =
                    font->getGlyphBitmap(atom.code, &glyphWide, &glyphHigh, &rect, &advance, &needsFree);
                if (coverage == nullptr) {
                    break;
                }
                const Vec2 at = atom.getDrawPosition();
                // Centres the glyph in the atom's width, which makeChar may have widened. A glyph
                // 3 wide in an atom 6 wide, with a draw position of 11, starts at 1.5 + 11 = 12.5,
                // cut to 12.
                const auto x0 = static_cast<int32_t>((atom.size.width - rect.size.width) * 0.5f + at.x);
                // The glyph's vertical origin is relative to the line's lower edge: an origin of
                // -15 on a line ending at 20 starts at row 5.
                const auto y0 = static_cast<int32_t>(rect.origin.y + atom.position.y);
                for (int32_t row = 0; row < glyphHigh; ++row) {
                    const int32_t py = y0 + row;
                    if (py < 0 || py >= height) {
                        continue;
                    }
                    for (int32_t column = 0; column < glyphWide; ++column) {
                        const int32_t px = x0 + column;
                        if (px < 0 || px >= width) {
                            continue;
                        }
                        // Rows are packed without padding: in a picture 200 wide, row 2 and column
                        // 5 start at byte (2 * 200 + 5) * 4 = 1620.
                        unsigned char* texel = &pixels[(static_cast<size_t>(py) * width + px) * 4];
                        texel[0] = drawColor.r;
                        texel[1] = drawColor.g;
                        texel[2] = drawColor.b;
                        // Coverage goes into alpha alone, so soft glyph edges keep the full text
                        // colour and fade by transparency.
                        texel[3] = coverage[static_cast<size_t>(row) * glyphWide + column];
                    }
                }
                if (needsFree) {
                    delete[] coverage;
                }
                break;
            }
            // Pictures draw themselves as child sprites, and line breaks have already done their
            // work in layout.
            default:
                break;
        }
    }
}

}  // namespace mirel2d
