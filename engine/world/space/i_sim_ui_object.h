#pragma once

#include <cstdint>

#include "engine/math3d/vector2.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::render {
class IFont;
}

namespace zubo::world {

// A small flat interface of images cut from one texture and lines of text, drawn at its node's screen
// point (world space) or at a fixed screen point ("SimUiObject", kind 0x2000). Items are addressed by
// ids from 1; an id no item has makes a method answer false. Main thread.
class ISimUiObject : public IVisibleObject {
public:
    static constexpr int32_t kSpaceWorld = 0;
    static constexpr int32_t kSpaceScreen = 1;

    // -1 without a texture group or a clip of that name.
    virtual int32_t AddImageUiByClip(const char* clip, const Vector2& position, int32_t order) = 0;
    virtual int32_t AddImageUi(const Vector2& origin, const Vector2& size, const Vector2& position, int32_t order) = 0;
    virtual int32_t AddTextUi(const char* text, render::IFont* font, const Vector2& position, uint32_t encoding,
                              int32_t order, float maxWidth) = 0;
    virtual bool RemoveUi(int32_t id) = 0;
    virtual bool SetUiPos(int32_t id, const Vector2& position) = 0;
    virtual bool GetUiColor(int32_t id, uint32_t* color) = 0;
    virtual bool SetUiColor(int32_t id, uint32_t color) = 0;
    // Below 255 the item draws desaturated.
    virtual bool SetUiSaturate(int32_t id, int32_t saturate) = 0;
    virtual bool SetUiTextureFlip(int32_t id, bool horizontal, bool vertical) = 0;
    virtual void SetScale(const Vector2& scale) = 0;
    virtual Vector2 GetScale() const = 0;
    virtual void SetRotateZ(float radians) = 0;
    virtual float GetRotateZ() const = 0;
    virtual bool SetUiScale(int32_t id, const Vector2& scale) = 0;
    virtual bool GetUiScale(int32_t id, Vector2* scale) = 0;
    // Fractions of the image from 0 to 1 that show.
    virtual bool SetImageUiHorPercent(int32_t id, float start, float end) = 0;
    virtual bool SetImageUiVerPercent(int32_t id, float start, float end) = 0;
    virtual bool SetText(int32_t id, const char* text, uint32_t encoding) = 0;
    virtual bool GetUiSize(int32_t id, Vector2* size) = 0;
    virtual bool GetUiPos(int32_t id, Vector2* position) = 0;
    virtual bool GetUiAlign(int32_t id, Vector2* align) = 0;
    virtual bool SetUiAlign(int32_t id, const Vector2& align) = 0;
    virtual bool SetUiFillZ(int32_t id, bool on) = 0;
    virtual void SetSpaceType(int32_t type) = 0;
    virtual int32_t GetSpaceType() const = 0;
    virtual void SetScreenPos(const Vector2& position) = 0;
    // True only in screen space.
    virtual bool GetScreenPos(Vector2* position) const = 0;
    virtual int32_t GetDepth() const = 0;
    // The manager moves the object to its new place in the depth order.
    virtual bool SetDepth(int32_t depth) = 0;
    // 0 or less: no distance culling.
    virtual bool SetCullingDist(float distance) = 0;
    // A negative rate: no auto-scaling.
    virtual bool SetAutoScaleRate(float rate, float minScale, float maxScale) = 0;

protected:
    ~ISimUiObject() override = default;
};

}  // namespace zubo::world
