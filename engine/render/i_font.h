#pragma once

#include <cstdint>

namespace zubo::render {

// One of the renderer's fonts, as scripts measure it and change its look. Colours are 0xAARRGGBB.
class IFont {
public:
    // The width of the text at the scale, in pixels.
    virtual float MeasureText(const char* text, float scale, int32_t encoding) = 0;
    virtual float GetLineHeight(float scale) = 0;

    virtual float GetSize() = 0;
    virtual void SetSize(float size) = 0;
    virtual bool GetAntiAlias() = 0;
    virtual void SetAntiAlias(bool on) = 0;
    virtual int32_t GetWeight() = 0;
    virtual void SetWeight(int32_t weight) = 0;
    virtual bool GetItalic() = 0;
    virtual void SetItalic(bool on) = 0;
    virtual bool GetShadow() = 0;
    virtual void SetShadow(bool on) = 0;
    virtual uint32_t GetShadowColor() = 0;
    virtual void SetShadowColor(uint32_t color) = 0;
    virtual int32_t GetFeather() = 0;
    virtual void SetFeather(int32_t feather) = 0;
    // kFeatherAll, kFeatherInner or kFeatherOuter.
    virtual void SetFeatherMode(int32_t mode) = 0;
    virtual bool GetStroke() = 0;
    virtual void SetStroke(bool on) = 0;
    virtual uint32_t GetStrokeColor() = 0;
    virtual void SetStrokeColor(uint32_t color) = 0;

    static constexpr int32_t kFeatherAll = 0;
    static constexpr int32_t kFeatherInner = 1;
    static constexpr int32_t kFeatherOuter = 2;

protected:
    ~IFont() = default;
};

}  // namespace zubo::render
