#pragma once

#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <functional>

class btCollisionWorld;
class btConvexShape;
class btPairCachingGhostObject;

namespace zubo::collision {

class CharacterSweepCallback;

// The stepping of a kinematic character in the physics frame (y up): the library's penetration
// recovery, then a pass up by the step height, a walk pass that slides along walls and a pass down
// that lands, each keeping `m_padding` from what it meets. It runs inside the world's step (physics
// thread or main thread) and never calls scripts: a landing is recorded as `m_pendingTouchGround`
// for the main thread to deliver after the step.
class CharacterController : public btKinematicCharacterController {
public:
    using TouchGroundCallback =
        std::function<void(btScalar fallSpeed, const btVector3& point, const btVector3& normal)>;

    CharacterController(btPairCachingGhostObject* ghost, btConvexShape* shape, btScalar stepHeight);
    ~CharacterController() override;

    // Up to five passes, each moving the ghost out of every contact by a fifth of its depth.
    void preStep(btCollisionWorld* world) override;
    void playerStep(btCollisionWorld* world, btScalar dt) override;
    // Always jumps, whether on ground or not; the argument is not read.
    void jump(const btVector3& ignored = btVector3(0, 0, 0)) override;
    bool onGround() const override { return m_wasOnGround; }

    virtual void stepUp(btCollisionWorld* world, btScalar dt);
    virtual void stepForwardAndStrafe(btCollisionWorld* world, const btVector3& move);
    virtual void stepDown(btCollisionWorld* world, btScalar dt);

    // The shape cast from `from` to twice the distance to `to`, in units of (to - from): below 1 is
    // a hit within the move, 2 a miss.
    btScalar convexSweep(btCollisionWorld* world, const btVector3& from, const btVector3& to,
                         CharacterSweepCallback& callback);
    // The target after a hit of that normal: slid along it and pushed off it by the padding.
    void updateTargetPositionBasedOnCollision(const btVector3& normal, btScalar tangentMagnitude = 0,
                                              btScalar normalMagnitude = 1);

    // A scalar gravity along -y; the up axis never turns.
    void setGravity(btScalar gravity) { m_gravity = gravity; }
    btScalar getGravity() const { return m_gravity; }
    btScalar getVerticalVelocity() const { return m_verticalVelocity; }
    btScalar getVerticalOffset() const { return m_verticalOffset; }
    btScalar getAddedMargin() const { return m_addedMargin; }
    void setAddedMargin(btScalar margin) { m_addedMargin = margin; }
    const btVector3& getCurrentPosition() const { return m_currentPosition; }
    const btVector3& getTargetPosition() const { return m_targetPosition; }
    void setTargetPosition(const btVector3& target) { m_targetPosition = target; }
    void setCurrentPosition(const btVector3& current) { m_currentPosition = current; }
    btScalar getCurrentStepOffset() const { return m_currentStepOffset; }
    btScalar getVelocityTimeInterval() const { return m_velocityTimeInterval; }
    bool isJumping() const { return m_wasJumping; }

    // The angle of a surface normal from straight up (negative for normals facing down or sideways).
    static btScalar slopeAngle(const btVector3& normal);
    // v scaled to length 1 after first dividing by its largest component; zero becomes (1, 0, 0).
    static btVector3 unit(const btVector3& v);

    btVector3 m_followVelocity{0, 0, 0};
    bool m_enableFollow = false;
    btScalar m_padding = btScalar(0.1);
    TouchGroundCallback m_touchGroundCallback;
    std::function<void()> m_pendingTouchGround;
    btScalar m_allowedPenetration = 0;

private:
    // One recovery pass; whether the ghost was in anything.
    bool RecoverFromPenetration(btCollisionWorld* world);
};

}  // namespace zubo::collision
