/*
 * Rasterizes glyphs on first use, packs them into atlas cells and lays text out as quads. Drawing
 * and measuring both turn bytes into code units and ask GetGlyph for each; it keeps one record per
 * unit, has CreateGlyph make the bitmap and AllocateCell find its place. Reset discards records
 * and atlases, and the setters for size, weight, italics, blur, outline and shadow call it because
 * those are baked into the pixels. Colours are applied at draw time and need no rebuild.
 */
#include "engine/render/text/font.h"

#include <algorithm>
#include <cmath>

#include "engine/device/zubo_device.h"
#include "engine/render/glyph_pixel_allocator.h"
#include "engine/render/i_system_fonts.h"
#include "engine/render/text/font_image.h"
#include "engine/render/text/font_mgr.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/glyph_bitmap_effects.h"
#include "engine/render/text/text_encoding.h"
#include "engine/render/text/vrk_rasterizer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr uint16_t kSubstitute = 0x1A;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kCarriageReturn = 13;
// Only this unit receives spaceExtra in DrawCodeUnits; an ordinary space, 0x20, does not.
constexpr uint16_t kSpaceExtraUnit = 0x2000;
constexpr uint16_t kLastUnpaintedCode = 32;
constexpr uint32_t kLineCellWidth = 10;
constexpr uint32_t kLineCellHeight = 3;

// Each of the two counts by itself, so a carriage return followed by a line feed moves down two
// lines.
bool StartsLine(uint16_t unit) { return unit == kLineFeed || unit == kCarriageReturn; }

// The cell key: both bytes of the code unit, low byte first, zero bytes included.
std::string CellKey(uint16_t code) { return std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)}; }

// alpha must be 0 to 255: the shift drops higher bits, so 256 would come out as 0.
uint32_t WithAlpha(uint32_t color, uint32_t alpha) { return (color & 0x00FFFFFF) | alpha << 24; }

}  // namespace

Font::Font(TextureMgr& textures, ISystemFonts* fonts, const FontParams& params)
    : textures(textures),
      systemFonts(fonts),
      name(params.name),
      lineSpacingOverride(params.lineSpacingOverride),
      atlasSize(params.atlasSize),
      atlasFormat(params.atlasFormat) {
    settings.fontFile = params.fontFile;
    settings.family = params.family;
    settings.scaleWithScreen = params.scaleWithScreen;
    settings.designWidth = params.designWidth;
    settings.designHeight = params.designHeight;
    settings.size = params.size;
    settings.smoothing = params.smoothing;
    // Settled before Reset, which creates the first atlas in this format. With no device the value
    // stays 0.
    if (atlasFormat.value == 0 && textures.GetDevice() != nullptr) {
        atlasFormat = textures.GetDevice()->GetDefaultColorFormat(true);
    }
    if (settings.scaleWithScreen) {
        UpdateScreenScale();
    }
    rasterizer = std::make_unique<VrkRasterizer>(settings, systemFonts);
    Reset();
}

// Defined here because the header only forward-declares GlyphAtlas and FontRasterizer, and
// unique_ptr needs the complete types to delete them.
Font::~Font() = default;

void Font::UpdateScreenScale() {
    int32_t backWidth = 0;
    int32_t backHeight = 0;
    FontMgr::Instance().GetBackBufferSize(&backWidth, &backHeight);
    const auto width = static_cast<float>(backWidth);
    const auto height = static_cast<float>(backHeight);
    // A 1280 by 960 back buffer and a 640 by 480 design give 2 on both axes. A zero design side
    // gives 1 instead of a division by zero.
    settings.screenScaleX = settings.designWidth != 0.0f ? width / settings.designWidth : 1.0f;
    settings.screenScaleY = settings.designHeight != 0.0f ? height / settings.designHeight : 1.0f;
}

void Font::Reset() {
    // The line image and the records hold pointers that the atlases handed out, so they are
    // dropped before the atlases are.
    lineImage = nullptr;
    glyphs.clear();
    atlases.clear();
    rasterizer->Destroy();
    if (PixelSizeFitsDevice()) {
        rasterizer->Create();
    }
    ascent = static_cast<float>(rasterizer->GetAscent());
    descent = static_cast<float>(rasterizer->GetDescent());
    lineSpacing = lineSpacingOverride > 0.0f ? lineSpacingOverride : static_cast<float>(rasterizer->GetLineHeight());
    // Made even when the pixel size was refused: AllocateCell takes atlases.back(), so the list
    // must not be empty.
    GlyphAtlas& first = AddAtlas();
    lineImage = first.Allocate("line", kLineCellWidth, kLineCellHeight, {-1.0f, -1.0f});
    if (lineImage != nullptr) {
        // 10 by 3 pixels of 4 bytes each make 120 bytes of 0xFF, which is opaque white.
        const std::vector<uint8_t> white(size_t{kLineCellWidth} * kLineCellHeight * 4, 0xFF);
        first.Upload(*lineImage, white.data());
    }
}

// The service draws each glyph whole at the font's pixel size before anything is placed: a size
// beyond the device's largest texture side costs memory that no glyph cell can use.
bool Font::PixelSizeFitsDevice() const {
    device::ZuboDevice* device = textures.GetDevice();
    if (device == nullptr) {
        return true;
    }
    const uint32_t largest = device->GetCaps().maxTextureSize;
    const float pixelSize = settings.PixelSize();
    // The limit itself still passes: with a largest side of 4096, a pixel size of 4096 is accepted
    // and 4097 is refused.
    if (pixelSize <= static_cast<float>(largest)) {
        return true;
    }
    common::LogError("font size %f is refused: the device's largest side is %u", static_cast<double>(pixelSize),
                     largest);
    return false;
}

// The atlas lives on the heap, so the returned reference survives growth of the vector and ends
// only when Reset clears it.
GlyphAtlas& Font::AddAtlas() {
    auto atlas = std::make_unique<GlyphAtlas>(textures);
    atlas->Create(atlasSize, atlasFormat);
    atlases.push_back(std::move(atlas));
    return *atlases.back();
}

void Font::SetSize(float size) {
    // An unchanged value must cost nothing, since Reset throws away all the glyphs made so far.
    // The setters below follow the same pattern.
    if (size != settings.size) {
        settings.size = size;
        Reset();
    }
}

void Font::SetWeight(int32_t weight) {
    if (weight != settings.weight) {
        settings.weight = weight;
        Reset();
    }
}

void Font::SetItalic(bool on) {
    if (on != settings.italic) {
        settings.italic = on;
        Reset();
    }
}

void Font::SetBlurRadius(int32_t radius) {
    if (radius != blurRadius) {
        blurRadius = radius;
        Reset();
    }
}

void Font::SetBlurTarget(int32_t target) {
    if (target != blurTarget) {
        blurTarget = target;
        Reset();
    }
}

void Font::SetOutline(bool on) {
    // Outline and shadow exclude each other, and a change to one flips the other: once either
    // setter has changed anything, exactly one of them is on. Both are off only before that.
    if (on != GetOutline()) {
        outline = on ? 1 : 0;
        shadow = on ? 0 : 1;
        Reset();
    }
}

void Font::SetShadow(bool on) {
    if (on != GetShadow()) {
        shadow = on ? 1 : 0;
        outline = on ? 0 : 1;
        Reset();
    }
}

void Font::SetScaleWithScreen(bool on) {
    if (on != settings.scaleWithScreen) {
        settings.scaleWithScreen = on;
        UpdateScreenScale();
        Reset();
    }
}

void Font::GetDesignResolution(float* width, float* height) {
    *width = settings.designWidth;
    *height = settings.designHeight;
}

void Font::SetDesignResolution(float width, float height) {
    settings.designWidth = width;
    settings.designHeight = height;
    UpdateScreenScale();
    // The scale is refreshed in either case, but the glyphs are rebuilt only when they depend on
    // it.
    if (settings.scaleWithScreen) {
        Reset();
    }
}

const FontGlyphRecord* Font::GetGlyph(uint16_t code) {
    if (code == kSubstitute || code == kLineFeed) {
        return nullptr;
    }
    FontGlyphRecord& record = glyphs[code];
    // A record without an image is tried again on the next call, so a code that cannot be
    // rasterized costs an attempt each time it is used.
    if (record.image != nullptr) {
        return &record;
    }
    const std::string key = CellKey(code);
    record.image = CreateGlyph(code, key, false, false, &record.advance);
    // The effect goes into a cell of its own, under the same key with "_bg" added, so that it can
    // be drawn in another colour. At most one effect is requested, with outline taking precedence,
    // and its advance is ignored because the plain glyph's moves the pen.
    if (outline != 0 || shadow != 0) {
        float ignored = 0.0f;
        record.effectImage = CreateGlyph(code, key + "_bg", outline != 0, outline == 0, &ignored);
    }
    return &record;
}

// Rasterizes the code and stores one bitmap: the plain glyph, or the outline or shadow made from
// it, never both in a cell. GetGlyph calls it twice when an effect is on. The result is null when
// rasterizing fails or no cell can be had.
FontImage* Font::CreateGlyph(uint16_t code, const std::string& key, bool withOutline, bool withShadow, float* advance) {
    boost::shared_array<uint8_t> holder;
    uint32_t* pixels = nullptr;
    GlyphPixelAllocator allocator(withOutline, withShadow, holder, pixels, GlyphAtlas::LargestBitmapSide(atlasSize));
    GlyphMetrics metrics;
    if (!rasterizer->RasterizeNew(code, metrics, allocator) || pixels == nullptr) {
        return nullptr;
    }
    *advance = static_cast<float>(metrics.advance);
    GlyphBitmap glyph(metrics.width, metrics.height);
    // Copies as many bytes as the GlyphBitmap holds, so the rasterized buffer must be at least as
    // large as the metrics say.
    std::copy_n(reinterpret_cast<const uint8_t*>(pixels), glyph.rgba.size(), glyph.rgba.begin());
    std::array<float, 2> offset = {static_cast<float>(metrics.left), static_cast<float>(metrics.top)};
    GlyphBitmap effect;
    if (withOutline) {
        effect = MakeOutline(glyph);
        // A glyph offset of (2, 5) becomes (1, 4) for the outline, and (3, 6) for the shadow
        // below.
        offset = {offset[0] - 1.0f, offset[1] - 1.0f};
    } else if (withShadow) {
        effect = MakeShadow(glyph);
        offset = {offset[0] + 1.0f, offset[1] + 1.0f};
    }
    // Shadows are not blurred. In the outline pass the glyph itself is used only to knock out the
    // effect below, so it gets the same blur as the plain glyph's own pass and the two shapes
    // match.
    if (blurRadius > 0 && !withShadow) {
        if (blurTarget == kBlurAll || blurTarget == kBlurGlyph) {
            glyph = Blur(glyph, blurRadius);
        }
        if (withOutline && (blurTarget == kBlurAll || blurTarget == kBlurOutline)) {
            effect = Blur(effect, blurRadius);
        }
    }
    if (withOutline) {
        KnockOut(effect, glyph);
    }
    const GlyphBitmap& bitmap = withOutline || withShadow ? effect : glyph;
    GlyphAtlas* atlas = nullptr;
    // The cell is two pixels larger each way than the bitmap: 10 by 14 pixels ask for a 12 by 16
    // cell.
    FontImage* image = AllocateCell(key, bitmap.width + 2, bitmap.height + 2, offset, &atlas);
    // Codes up to the space, 32, keep their cell and advance for layout but get no pixels.
    if (image != nullptr && code > kLastUnpaintedCode) {
        atlas->Upload(*image, bitmap.rgba.data());
    }
    return image;
}

FontImage* Font::AllocateCell(const std::string& key, uint32_t width, uint32_t height,
                              const std::array<float, 2>& offset, GlyphAtlas** atlas) {
    *atlas = atlases.back().get();
    // Only the newest atlas is tried; space left in earlier ones is not searched.
    if (FontImage* image = (*atlas)->Allocate(key, width, height, offset)) {
        return image;
    }
    *atlas = &AddAtlas();
    // If even an empty atlas has no room for the cell, the null goes back to the caller.
    return (*atlas)->Allocate(key, width, height, offset);
}

// The distance from the pen to the image's right edge, which can differ from the advance. A width
// of 12 with a left offset of -1 at scale 2 gives 22. Wrapping and the measured width both rest on
// it.
float Font::LayoutWidth(const FontGlyphRecord& record, float scaleX) const {
    if (record.image == nullptr) {
        return 0.0f;
    }
    return (static_cast<float>(record.image->Width()) + record.image->Offset()[0]) * scaleX;
}

void Font::DrawImage(FontImage& image, float penX, float penY, float scaleX, float scaleY, uint32_t color,
                     float depth) {
    const float offsetY = image.Offset()[1];
    // Adding the full offsetY to this position gives penY + offsetY * scaleY, so the vertical
    // offset follows the scale. With an offset of -10 and a scale of 0.5 the position is penY + 5,
    // and 10 less than that is penY - 5. At scale 1 the term vanishes.
    const float position[2] = {penX, penY - offsetY * (1.0f - scaleY)};
    const float size[2] = {static_cast<float>(image.Width()) * scaleX, static_cast<float>(image.Height()) * scaleY};
    const float scale[2] = {scaleX, scaleY};
    image.Draw(position, size, scale, color, depth);
}

void Font::DrawText(const char* text, float x, float y, uint32_t color, float depth, float spaceExtra, float scaleX,
                    float scaleY, int32_t encoding, float maxWidth) {
    DrawCodeUnits(ToCodeUnits(TextBytes(text, encoding), encoding), x, y, color, depth, spaceExtra, scaleX, scaleY,
                  maxWidth);
}

void Font::DrawCodeUnits(std::u16string_view units, float x, float y, uint32_t color, float depth, float spaceExtra,
                         float scaleX, float scaleY, float maxWidth) {
    float penX = x;
    float lineWidth = 0.0f;
    // y is the top of the first line while the pen runs along the baseline, hence the ascent.
    float penY = y + ascent * scaleY;
    const auto newLine = [&] {
        penX = x;
        lineWidth = 0.0f;
        penY += lineSpacing * scaleY;
    };
    const uint32_t textAlpha = color >> 24;
    for (const char16_t unit : units) {
        if (StartsLine(unit)) {
            newLine();
            continue;
        }
        const FontGlyphRecord* record = GetGlyph(unit);
        if (record == nullptr) {
            continue;
        }
        // Lines break before the glyph that would cross the limit, not at words: with maxWidth 100
        // and 95 already used, a glyph 8 wide starts a new line. A maxWidth of zero or less turns
        // wrapping off.
        if (maxWidth > 0.0f && lineWidth + LayoutWidth(*record, scaleX) > maxWidth) {
            newLine();
        }
        // spaceExtra is left out of lineWidth, which keeps the breaks where MeasureCodeUnits finds
        // them.
        lineWidth += record->advance * scaleX;
        if (outline != 0 && record->effectImage != nullptr) {
            // Truncates, while the shadow below rounds: a text alpha of 150 and an effect alpha of
            // 100 give 58 for an outline and 59 for a shadow.
            const uint32_t alpha = textAlpha * (outlineColor >> 24) / 255;
            DrawImage(*record->effectImage, penX, penY, scaleX, scaleY, WithAlpha(outlineColor, alpha), depth);
        } else if (shadow != 0 && record->effectImage != nullptr) {
            const auto alpha = static_cast<uint32_t>(static_cast<double>(shadowColor >> 24) * textAlpha / 255.0 + 0.5);
            if (alpha >= 1 && alpha <= 255) {
                DrawImage(*record->effectImage, penX, penY, scaleX, scaleY, WithAlpha(shadowColor, alpha), depth);
            }
        }
        // Drawn after the effect at the same depth, so that the glyph lies on top of it.
        if (record->image != nullptr) {
            DrawImage(*record->image, penX, penY, scaleX, scaleY, color, depth);
        }
        penX += record->advance * scaleX + (unit == kSpaceExtraUnit ? spaceExtra : 0.0f);
    }
}

float Font::MeasureText(const char* text, float scaleX, int32_t encoding, float maxWidth, int32_t* lines) {
    return MeasureCodeUnits(ToCodeUnits(TextBytes(text, encoding), encoding), scaleX, maxWidth, lines);
}

// Repeats the line breaking of DrawCodeUnits without drawing, so a change to one has to be made in
// the other. Empty text measures as one line of width 0.
float Font::MeasureCodeUnits(std::u16string_view units, float scaleX, float maxWidth, int32_t* lines) {
    int32_t count = 1;
    float lineWidth = 0.0f;
    float widest = 0.0f;
    for (const char16_t unit : units) {
        if (StartsLine(unit)) {
            ++count;
            lineWidth = 0.0f;
            continue;
        }
        const FontGlyphRecord* record = GetGlyph(unit);
        if (record == nullptr) {
            continue;
        }
        const float layoutWidth = LayoutWidth(*record, scaleX);
        if (maxWidth > 0.0f && lineWidth + layoutWidth > maxWidth) {
            ++count;
            lineWidth = 0.0f;
        }
        widest = std::max(widest, lineWidth + layoutWidth);
        lineWidth += record->advance * scaleX;
    }
    if (lines != nullptr) {
        *lines = count;
    }
    // The last line also counts by its summed advances, which can reach beyond its last glyph's
    // right edge; earlier lines count by glyph edges alone.
    return std::max(widest, lineWidth);
}

// Returns the index of the first code unit that no longer fits, or the unit count when the rest
// fits. With advances of 10 and a maxWidth of 25 from index 0 the sums are 10, 20 and 30, so the
// result is 2. Indices count code units, not bytes, and line breaks do not restart the sum.
int32_t Font::MeasureFit(const char* text, int32_t first, float maxWidth, float scaleX, int32_t encoding) {
    const std::u16string units = ToCodeUnits(TextBytes(text, encoding), encoding);
    const auto count = static_cast<int32_t>(units.size());
    if (maxWidth <= 0.0f || first < 0 || first >= count) {
        return first;
    }
    float sum = 0.0f;
    for (int32_t index = first; index < count; ++index) {
        if (const FontGlyphRecord* record = GetGlyph(units[index])) {
            sum += record->advance * scaleX;
        }
        if (sum > maxWidth) {
            return index;
        }
    }
    return count;
}

void Font::QueueDraw(const char* text, float x, float y, uint32_t color, float scaleX, float scaleY, ITexture* image,
                     float imageX, float imageY, float imageScaleX, float imageScaleY, int32_t encoding) {
    FontMgr& drawer = FontMgr::Instance();
    drawer.QueueText(this, text, x, y, color, scaleX, scaleY, encoding);
    if (image != nullptr) {
        drawer.QueueImage(image, imageX, imageY, 0xFFFFFFFF, imageScaleX, imageScaleY);
    }
}

FontImage* Font::MakeFontImage(ITexture* atlas, const int32_t* rect, const float* offset) {
    // The font keeps no pointer to this image, so it belongs to the caller.
    return new FontImage(atlas, {rect[0], rect[1], rect[2], rect[3]}, {offset[0], offset[1]});
}

// The font does not delete itself but asks the text drawer to let it go.
void Font::Release() { FontMgr::Instance().ReleaseFont(this); }

void Font::CommitAtlases() {
    for (const auto& atlas : atlases) {
        atlas->Commit();
    }
}

}  // namespace zubo::render
