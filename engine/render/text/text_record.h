#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/interface/i_renderer.h"

namespace zubo::render {

// A persistent text of the text drawer: drawn every frame while visible, in its font at its position.
class TextRecord final : public ITextObject {
public:
    static constexpr uint8_t kOverlayQueue = 0xF0;
    static constexpr uint8_t kUIQueue = 0xE0;

    TextRecord(IFont* font, const char* text, uint32_t color, float x, float y, bool overlay, int32_t encoding);

    void SetText(const char* value) override { SetText(value, encoding); }
    void SetColor(uint32_t value) override { color = value; }
    void SetPosition(float atX, float atY) override {
        x = atX;
        y = atY;
    }
    void SetVisible(bool value) override { visible = value; }
    // Hands the record back to the text drawer, which destroys it.
    void Release() override;
    void SetText(const char* value, int32_t withEncoding) override;
    const char* GetText() override { return text.c_str(); }
    int32_t GetEncoding() override { return encoding; }
    bool IsVisible() override { return visible; }
    void SetFont(IFont* value) override { font = value; }
    IFont* GetFont() override { return font; }

    // The text's bytes, terminator excluded.
    std::string_view GetBytes() const { return {text.data(), length}; }
    uint32_t GetColor() const { return color; }
    float GetX() const { return x; }
    float GetY() const { return y; }
    uint8_t GetQueue() const { return queue; }

private:
    IFont* font;
    // Followed by zero bytes enough to end a text of any unit width.
    std::string text;
    size_t length = 0;
    float x;
    float y;
    uint32_t color;
    uint8_t queue;
    bool visible = true;
    int32_t encoding;
};

}  // namespace zubo::render
