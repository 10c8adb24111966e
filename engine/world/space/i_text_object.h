#pragma once

#include <cstdint>

#include "engine/world/space/i_visible_object.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

// A line of text, with an optional background image, drawn flat at its node's screen point at a fixed
// pixel size ("TextObject", kind 0x1000). Its size is measured once, when it is made. Main thread.
class ITextObject : public IVisibleObject {
public:
    virtual void SetColor(uint32_t color) = 0;
    virtual uint32_t GetColor() const = 0;
    virtual void SetScale(float x, float y) = 0;
    virtual void GetScale(float* x, float* y) const = 0;
    // At scale 1.
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    // Holds one reference to the image; null removes it.
    virtual void SetBackground(render::ITexture* image) = 0;
    virtual void SetBackgroundScale(float x, float y) = 0;
    virtual void GetBackgroundScale(float* x, float* y) const = 0;
    virtual void Draw() = 0;

protected:
    ~ITextObject() override = default;
};

}  // namespace zubo::world
