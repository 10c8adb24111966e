#pragma once

#include <cstdint>
#include <string>

#include "engine/world/space/i_text_object.h"
#include "engine/world/space/live_object_set.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/space_object.h"

namespace zubo::render {
class IFont;
}

namespace zubo::world {

// A text object: its font, found again by name on every draw so that a released font is never drawn
// with, its colour and scales, and the background image it holds.
class TextObject final : public VisibleObject<ITextObject> {
public:
    // Measures the text in the font at scale 1; the flags go to the font with every draw.
    TextObject(const char* text, render::IFont* font, uint32_t flags);

    const char* GetTypeName() const override { return "TextObject"; }
    int32_t GetType() const override { return kTextObject; }
    // Leaves the factory's set.
    void Release() override;

    void SetColor(uint32_t value) override { color = value; }
    uint32_t GetColor() const override { return color; }
    void SetScale(float x, float y) override;
    void GetScale(float* x, float* y) const override;
    float GetWidth() const override { return 2.0f * halfWidth; }
    float GetHeight() const override { return 2.0f * halfHeight; }
    void SetBackground(render::ITexture* image) override;
    void SetBackgroundScale(float x, float y) override;
    void GetBackgroundScale(float* x, float* y) const override;
    // At the node's screen point through the scene's active camera, when it reaches the viewport.
    void Draw() override;
    const std::string& GetText() const { return text; }

private:
    ~TextObject() override;

    std::string fontName;
    float halfHeight = 0.0f;
    float halfWidth = 0.0f;
    uint32_t color = 0xFFFFFFFF;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::string text;
    render::ITexture* background = nullptr;
    float backgroundScaleX = 1.0f;
    float backgroundScaleY = 1.0f;
    uint32_t flags = 0;
};

// Every live text object; those left at the world's end are logged and destroyed. One per process.
class TextObjectFactory final : public IWorldUnit {
public:
    static TextObjectFactory& Instance();

    // The caller's until a scene takes it.
    TextObject* Create(const char* text, render::IFont* font, uint32_t flags);
    void Forget(TextObject* object) { live.Remove(object); }
    size_t GetLiveCount() const { return live.Count(); }
    void Shutdown() override;

private:
    TextObjectFactory() = default;

    LiveObjectSet<TextObject> live;
};

}  // namespace zubo::world
