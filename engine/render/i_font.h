#pragma once

#include <cstdint>

namespace zubo::render {

class ITexture;

// A cell of a glyph atlas: the rectangle a glyph (or the line cell) occupies in its atlas texture.
class IFontImage {
public:
    virtual ~IFontImage() = default;
    // Queues the cell as a quad at the position, size in pixels, scale, colour (0xAARRGGBB) and depth.
    virtual void Draw(const float* position, const float* size, const float* scale, uint32_t color, float depth) = 0;
    // Left, top, right, bottom of the cell in the atlas.
    virtual void GetRect(int32_t* rect) = 0;
    virtual void GetOffset(float* offset) = 0;
};

class FontImage;

// What a font keeps of one character: its image (null for characters without one), its advance in
// pixels at scale 1, and its outline or shadow image.
struct FontGlyphRecord {
    FontImage* image = nullptr;
    float advance = 0.0f;
    FontImage* effectImage = nullptr;
};

// One of the renderer's own fonts, drawn outside the UI toolkit. Colours are 0xAARRGGBB; encodings are
// the converter's codes (5: UTF-16, taken unchanged).
class IFont {
public:
    virtual ~IFont() = default;
    virtual void DrawText(const char* text, float x, float y, uint32_t color, float depth, float spaceExtra,
                          float scaleX, float scaleY, int32_t encoding, float maxWidth) = 0;
    // Hands the text, and the image (drawn in white) when one is given, to the text drawer's queues.
    virtual void QueueDraw(const char* text, float x, float y, uint32_t color, float scaleX, float scaleY,
                           ITexture* image, float imageX, float imageY, float imageScaleX, float imageScaleY,
                           int32_t encoding) = 0;
    // Drops every glyph and atlas and opens the face again.
    virtual void Reset() = 0;
    virtual const char* GetName() = 0;
    // (ascent - descent) x scale.
    virtual float GetHeight(float scale) = 0;
    // The widest line; lines receives their number.
    virtual float MeasureText(const char* text, float scaleX, int32_t encoding, float maxWidth, int32_t* lines) = 0;
    virtual float GetLineSpacing(float scale) = 0;
    virtual float GetAscent(float scale) = 0;
    // The code-unit index at which the advances from first on first exceed the width.
    virtual int32_t MeasureFit(const char* text, int32_t first, float maxWidth, float scaleX, int32_t encoding) = 0;
    virtual float GetSize() = 0;
    virtual void SetSize(float size) = 0;
    virtual bool GetSmoothing() = 0;
    virtual void SetSmoothing(bool on) = 0;
    virtual int32_t GetWeight() = 0;
    virtual void SetWeight(int32_t weight) = 0;
    virtual bool GetItalic() = 0;
    virtual void SetItalic(bool on) = 0;
    virtual int32_t GetBlurRadius() = 0;
    virtual void SetBlurRadius(int32_t radius) = 0;
    // kBlurAll, kBlurGlyph or kBlurOutline.
    virtual void SetBlurTarget(int32_t target) = 0;
    virtual bool GetOutline() = 0;
    // Outline and shadow exclude each other.
    virtual void SetOutline(bool on) = 0;
    virtual uint32_t GetOutlineColor() = 0;
    virtual void SetOutlineColor(uint32_t color) = 0;
    virtual bool GetShadow() = 0;
    virtual void SetShadow(bool on) = 0;
    virtual uint32_t GetShadowColor() = 0;
    virtual void SetShadowColor(uint32_t color) = 0;
    virtual bool GetScaleWithScreen() = 0;
    virtual void SetScaleWithScreen(bool on) = 0;
    virtual void GetDesignResolution(float* width, float* height) = 0;
    virtual void SetDesignResolution(float width, float height) = 0;
    // Null for characters without a record.
    virtual const FontGlyphRecord* GetGlyph(uint16_t code) = 0;
    virtual FontImage* MakeFontImage(ITexture* atlas, const int32_t* rect, const float* offset) = 0;
    // Destroys the font.
    virtual void Release() = 0;
    virtual FontImage* GetLineImage() = 0;

    static constexpr int32_t kBlurAll = 0;
    static constexpr int32_t kBlurGlyph = 1;
    static constexpr int32_t kBlurOutline = 2;
};

}  // namespace zubo::render
