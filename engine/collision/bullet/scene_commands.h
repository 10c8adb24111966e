#pragma once

#include "engine/collision/bullet/scene_col.h"
#include "engine/math3d/vector3.h"
#include "engine/utils/block_pool.h"

namespace zubo::collision {

// Commands come from one pool a kind, 20 slots a block, not from the heap.
inline constexpr uint32_t kCommandsPerBlock = 20;

// A central impulse on the bodies whose bounds meet a box.
class ImpulseCommand final : public SceneCol::Command {
public:
    ImpulseCommand(const Vector3& centre, const Vector3& halfExtents, const Vector3& impulse)
        : centre(centre), halfExtents(halfExtents), impulse(impulse) {}
    void Apply(SceneCol& scene) override { scene.ApplyImpulseSync(centre, halfExtents, impulse); }
    void Free() override;

private:
    Vector3 centre;
    Vector3 halfExtents;
    Vector3 impulse;
};

// An explosion: bodies whose centre lies within the radius are thrown away from the centre.
class ExplodeCommand final : public SceneCol::Command {
public:
    ExplodeCommand(const Vector3& centre, float radius, float strength)
        : centre(centre), radius(radius), strength(strength) {}
    void Apply(SceneCol& scene) override { scene.ApplyImpulseSync(centre, radius, strength); }
    void Free() override;

private:
    Vector3 centre;
    float radius;
    float strength;
};

using ImpulseCommandPool = BlockPool<ImpulseCommand, kCommandsPerBlock>;
using ExplodeCommandPool = BlockPool<ExplodeCommand, kCommandsPerBlock>;

inline void ImpulseCommand::Free() { ImpulseCommandPool::Instance().Delete(this); }
inline void ExplodeCommand::Free() { ExplodeCommandPool::Instance().Delete(this); }

}  // namespace zubo::collision
