#pragma once

#include <cstdint>

#include "engine/world/space/i_visible_object.h"

namespace zubo::render {
class IMaterial;
class IPrimitives;
}  // namespace zubo::render

namespace zubo::world {

// A scene object ("Primitives", kind 0x20) that shows one renderer primitive at its node: geometry its
// owner builds vertex by vertex. Main thread.
class IPrimObject : public IVisibleObject {
public:
    // The renderer primitive its owner fills; never null.
    virtual render::IPrimitives* GetPrimitives() = 0;
    // Sizes the primitive (counts of -1: not given); when its layout changed since the object's own
    // states were made, they are made again.
    virtual void Allocate(int32_t primitiveCount, int32_t vertexCount, int32_t unused, bool indexed) = 0;
    // A material of the owner's (null: none) replaces the object's own; its states stay as they are.
    virtual void SetMaterialSource(render::IMaterial* material) = 0;
    virtual bool HasAlpha() const = 0;

protected:
    ~IPrimObject() override = default;
};

}  // namespace zubo::world
