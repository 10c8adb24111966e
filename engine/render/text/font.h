/*
 * Ties together the settings, the rasterizer built from them, a map of glyph records and the
 * atlases that hold the pixels. Drawing and measuring fill the map on demand, so even a
 * measurement can rasterize glyphs and add an atlas. Records and atlases depend on each other and
 * are rebuilt together by Reset. New pixels reach the textures through CommitAtlases.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/i_font.h"
#include "engine/render/text/font_settings.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::render {

class FontRasterizer;
class GlyphAtlas;
class ISystemFonts;
class TextureMgr;

// How a font is made: the text drawer passes atlas format 0 (the device default), scale-with-screen
// off, a 640 by 480 design and no line-spacing override.
struct FontParams {
    std::string name;
    std::string family;
    std::string fontFile;
    float size = 9.0f;
    bool smoothing = false;
    uint32_t atlasSize = 256;
    uint64_t atlasFormat = 0;
    bool scaleWithScreen = false;
    // A design side of zero gives its axis a screen scale of 1.
    float designWidth = 640.0f;
    float designHeight = 480.0f;
    // Above zero it replaces the rasterizer's line height; otherwise that height is used.
    float lineSpacingOverride = 0.0f;
};

// The renderer's own text font: glyphs from the system font service, with outline, shadow or blur,
// packed into atlases and drawn as quads through the text drawer.
class Font final : public IFont {
public:
    // The texture manager is held by reference and the font service by plain pointer, so both must
    // outlive the font. The parameters are copied.
    Font(TextureMgr& textures, ISystemFonts* fonts, const FontParams& params);
    ~Font() override;

    void DrawText(const char* text, float x, float y, uint32_t color, float depth, float spaceExtra, float scaleX,
                  float scaleY, int32_t encoding, float maxWidth) override;
    void QueueDraw(const char* text, float x, float y, uint32_t color, float scaleX, float scaleY, ITexture* image,
                   float imageX, float imageY, float imageScaleX, float imageScaleY, int32_t encoding) override;
    // Makes each pointer obtained earlier from GetGlyph or GetLineImage invalid, so callers must
    // fetch them again.
    void Reset() override;
    const char* GetName() override { return name.c_str(); }
    // The subtraction expects a descent that is negative below the baseline: 12 and -3 give a
    // height of 15.
    float GetHeight(float scale) override { return (ascent - descent) * scale; }
    float MeasureText(const char* text, float scaleX, int32_t encoding, float maxWidth, int32_t* lines) override;
    float GetLineSpacing(float scale) override { return lineSpacing * scale; }
    float GetAscent(float scale) override { return ascent * scale; }
    int32_t MeasureFit(const char* text, int32_t first, float maxWidth, float scaleX, int32_t encoding) override;
    float GetSize() override { return settings.size; }
    void SetSize(float size) override;
    bool GetSmoothing() override { return settings.smoothing; }
    void SetSmoothing(bool on) override { settings.smoothing = on; }
    int32_t GetWeight() override { return settings.weight; }
    void SetWeight(int32_t weight) override;
    bool GetItalic() override { return settings.italic; }
    void SetItalic(bool on) override;
    int32_t GetBlurRadius() override { return blurRadius; }
    void SetBlurRadius(int32_t radius) override;
    void SetBlurTarget(int32_t target) override;
    bool GetOutline() override { return outline != 0; }
    void SetOutline(bool on) override;
    uint32_t GetOutlineColor() override { return outlineColor; }
    void SetOutlineColor(uint32_t color) override { outlineColor = color; }
    bool GetShadow() override { return shadow != 0; }
    void SetShadow(bool on) override;
    uint32_t GetShadowColor() override { return shadowColor; }
    void SetShadowColor(uint32_t color) override { shadowColor = color; }
    bool GetScaleWithScreen() override { return settings.scaleWithScreen; }
    void SetScaleWithScreen(bool on) override;
    void GetDesignResolution(float* width, float* height) override;
    void SetDesignResolution(float width, float height) override;
    // Null for the substitute character 0x1A and the line feed. Other units give a record, whose
    // image may still be null.
    const FontGlyphRecord* GetGlyph(uint16_t code) override;
    FontImage* MakeFontImage(ITexture* atlas, const int32_t* rect, const float* offset) override;
    void Release() override;
    FontImage* GetLineImage() override { return lineImage; }

    // The text as code units, drawn and measured; the byte forms above end at the text's terminator.
    void DrawCodeUnits(std::u16string_view units, float x, float y, uint32_t color, float depth, float spaceExtra,
                       float scaleX, float scaleY, float maxWidth);
    // lines may be null; otherwise it receives the line count, which is at least 1.
    float MeasureCodeUnits(std::u16string_view units, float scaleX, float maxWidth, int32_t* lines);

    // Sends every atlas's changes to its texture.
    void CommitAtlases();
    const std::vector<std::unique_ptr<GlyphAtlas>>& GetAtlases() const { return atlases; }
    const FontSettings& GetSettings() const { return settings; }
    const FontRasterizer* GetRasterizer() const { return rasterizer.get(); }

private:
    // advance is left untouched when rasterizing fails.
    FontImage* CreateGlyph(uint16_t code, const std::string& key, bool withOutline, bool withShadow, float* advance);
    // A cell in the last atlas, or in a new one when it is full.
    FontImage* AllocateCell(const std::string& key, uint32_t width, uint32_t height, const std::array<float, 2>& offset,
                            GlyphAtlas** atlas);
    GlyphAtlas& AddAtlas();
    // Also true without a device, as there is then no limit to compare with.
    bool PixelSizeFitsDevice() const;
    float LayoutWidth(const FontGlyphRecord& record, float scaleX) const;
    void DrawImage(FontImage& image, float penX, float penY, float scaleX, float scaleY, uint32_t color, float depth);
    void UpdateScreenScale();

    TextureMgr& textures;
    ISystemFonts* systemFonts;
    FontSettings settings;
    std::unique_ptr<FontRasterizer> rasterizer;
    std::string name;
    // A cell of the first atlas, or null when it could not be allocated.
    FontImage* lineImage = nullptr;
    // A std::map keeps its nodes in place, so a record's address stays valid while other glyphs
    // are added.
    std::map<uint16_t, FontGlyphRecord> glyphs;
    // Not empty once the font is constructed. New cells go into the last atlas; the earlier ones
    // stay because cached glyphs still use them.
    std::vector<std::unique_ptr<GlyphAtlas>> atlases;
    float lineSpacingOverride = 0.0f;
    // 0 or 1, and never 1 at the same time as shadow.
    int32_t outline = 0;
    // The top byte is the alpha, multiplied by the text's own alpha when drawn, so effects fade
    // with the text. The default is opaque white, and the shadow's is opaque black.
    uint32_t outlineColor = 0xFFFFFFFF;
    // Zero or less means no blur, whatever the target.
    int32_t blurRadius = 0;
    // Chooses whether the blur applies to the glyph, the outline or both.
    int32_t blurTarget = 0;
    int32_t shadow = 0;
    uint32_t shadowColor = 0xFF000000;
    uint32_t atlasSize = 256;
    image::PixelFormat atlasFormat;
    // These three are unscaled and change only in Reset; the getters multiply by the caller's
    // scale.
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineSpacing = 0.0f;
};

}  // namespace zubo::render
