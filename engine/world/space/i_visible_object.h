#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::render {
class RenderContext;
}

namespace zubo::world {

class IInstancingModel;
class ILodModel;
class ISortKeyed;

// A space object that is drawn. Main thread.
class IVisibleObject : public ISpaceObject {
public:
    static constexpr int8_t kMinRenderLevel = -8;
    static constexpr int8_t kMaxRenderLevel = 7;

    // keepOwn: the object's own wish takes part; fromParent: the call comes down from a parent.
    virtual void SetVisible(bool visible, bool keepOwn, bool fromParent) = 0;
    virtual bool IsVisible() const = 0;
    // Outside kMinRenderLevel..kMaxRenderLevel ignored; passed down to the children that inherit it.
    virtual void SetRenderLevel(int8_t level) = 0;
    virtual int8_t GetRenderLevel() const = 0;
    // Sort keys of the scene's camera sorting modes.
    virtual float GetSortDepth(const Vector3& cameraPosition, const Vector3& viewDirection) = 0;
    virtual float GetSortDistance(const Vector3& cameraPosition) = 0;
    virtual void SetBiasOffset(float bias) = 0;
    virtual float GetBiasOffset() const = 0;
    virtual void SetAffectByCamera(bool on) = 0;
    virtual bool IsAffectedByCamera() const = 0;
    virtual bool PreRender() = 0;
    // Drawn blended: the scene's camera sort draws it back to front among the other such objects.
    virtual bool IsTransparent() const { return false; }
    virtual void Render(render::RenderContext* context, bool flag) = 0;
    virtual void EnablePostProcess(bool on) = 0;
    virtual uint8_t GetRenderCondition() const = 0;
    virtual void SetRenderCondition(uint8_t condition) = 0;
    virtual bool IsRenderConditionMet() const = 0;
    // The object as the views and the instance baskets see a model, and as it takes the light
    // processor's sort words: null for an object that is neither.
    virtual IInstancingModel* AsInstancingModel() { return nullptr; }
    virtual ISortKeyed* AsSortKeyed() { return nullptr; }
    // The object as the scene's level-of-detail manager drives a model; null for one that is not.
    virtual ILodModel* AsLodModel() { return nullptr; }

protected:
    ~IVisibleObject() override = default;
};

}  // namespace zubo::world
