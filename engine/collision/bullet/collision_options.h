#pragma once

namespace zubo::collision {

// The options of section "world" the collision module reads at its start.
struct CollisionOptions {
    bool usePhysx = false;
    // The default margin is a tenth of it.
    float physxTolerance = 10.0f;
    bool enablePhysicsThread = false;
};

CollisionOptions ReadCollisionOptions();

}  // namespace zubo::collision
