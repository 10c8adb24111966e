#pragma once

#include "engine/collision/bullet/scene_col.h"
#include "engine/math3d/vector3.h"
#include "engine/utils/block_pool.h"

namespace zubo::collision {

class Ragdoll;

// Ragdoll explosions come from one pool, 100 slots a block, not from the heap.
inline constexpr uint32_t kRagdollCommandsPerBlock = 100;

// A ragdoll's explosion, run at the start of the next step while the ragdoll is still in that world.
class ExplodeRagdollCommand final : public SceneCol::Command {
public:
    ExplodeRagdollCommand(Ragdoll* ragdoll, const Vector3& centre, float radius, float force)
        : ragdoll(ragdoll), centre(centre), radius(radius), force(force) {}
    void Apply(SceneCol& world) override;
    void Free() override;

private:
    Ragdoll* ragdoll;
    Vector3 centre;
    float radius;
    float force;
};

using ExplodeRagdollCommandPool = BlockPool<ExplodeRagdollCommand, kRagdollCommandsPerBlock>;

}  // namespace zubo::collision
