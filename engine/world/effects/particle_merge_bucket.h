#pragma once

#include <set>

#include "engine/math3d/bounding_box.h"

namespace zubo::world {

class SfxBase;

// The particle systems of one effect name in one scene, batched together: they share one bounding box,
// worked out once from their emitter description, which each gives its node. The scene's effect
// manager makes and deletes buckets. Main thread.
class ParticleMergeBucket {
public:
    void Add(SfxBase* effect) { effects.insert(effect); }
    void Remove(SfxBase* effect) { effects.erase(effect); }
    bool IsEmpty() const { return effects.empty(); }
    bool Contains(SfxBase* effect) const { return effects.count(effect) != 0; }

    // Null until the first effect set it.
    const math3d::BoundingBox* GetBounds() const { return hasBounds ? &bounds : nullptr; }
    void SetBounds(const math3d::BoundingBox& box) {
        bounds = box;
        hasBounds = true;
    }

private:
    std::set<SfxBase*> effects;
    math3d::BoundingBox bounds;
    bool hasBounds = false;
};

}  // namespace zubo::world
