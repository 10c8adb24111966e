/*
 * Stores whatever the text setters are given in public fields, for tests to read directly or
 * through the getters.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/interface/i_renderer.h"

namespace zubo::testing {

// A text record of the renderer that keeps what it is given.
class RecordingText final : public render::ITextObject {
public:
    // Leaves the encoding as it was, unlike the overload that takes one. In both, the value must
    // not be null, because it is assigned to a std::string.
    void SetText(const char* value) override { text = value; }
    void SetColor(uint32_t value) override { color = value; }
    void SetPosition(float atX, float atY) override {
        x = atX;
        y = atY;
    }
    void SetVisible(bool value) override { visible = value; }
    // Only sets a mark: the object is not deleted, so a test can still inspect it and its owner
    // must free it.
    void Release() override { released = true; }
    void SetText(const char* value, int32_t withEncoding) override {
        text = value;
        encoding = withEncoding;
    }
    // The pointer leads into `text` and may become invalid at the next SetText.
    const char* GetText() override { return text.c_str(); }
    int32_t GetEncoding() override { return encoding; }
    bool IsVisible() override { return visible; }
    void SetFont(render::IFont* value) override { font = value; }
    render::IFont* GetFont() override { return font; }

    std::string text;
    uint32_t color = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool visible = false;
    int32_t encoding = 0;
    // Kept as a bare pointer and never released here.
    render::IFont* font = nullptr;
    bool released = false;
};

}  // namespace zubo::testing
