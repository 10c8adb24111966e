#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::collision {

// A kinematic character walking through a scene's collision world, in engine coordinates. Main
// thread, while its world does not step.
class ICharacter {
public:
    virtual ~ICharacter() = default;
    // Puts it there upright and reports the change.
    virtual void setPosition(const Vector3& position) = 0;
    virtual Vector3 getPosition() const = 0;
    // A displacement every substep, until the next call.
    virtual void setWalkDirection(const Vector3& direction) = 0;
    // A velocity for that many more seconds.
    virtual void setVelocityForTimeInterval(const Vector3& velocity, float seconds) = 0;
    virtual bool canJump() const = 0;
    virtual void jump() = 0;
    virtual bool onGround() const = 0;
    virtual void setFallSpeed(float speed) = 0;
    virtual void setJumpSpeed(float speed) = 0;
    virtual void setMaxJumpHeight(float height) = 0;
    virtual void setGravity(float gravity) = 0;
    virtual float getGravity() const = 0;
    // Radians: steeper surfaces are slid down, not stood on.
    virtual void setMaxSlope(float radians) = 0;
    virtual float getMaxSlope() const = 0;
    // Reports a pending position change.
    virtual void reset() = 0;
};

}  // namespace zubo::collision
