/*
 * Moves a character's ghost object through a Bullet world by sweeping its convex shape. preStep
 * first pushes the ghost out of overlaps and sets the start position; playerStep then updates the
 * vertical velocity and goes up, sideways and down from there. The three moves hand the current
 * and target positions on to each other, and the ghost's transform is written only when all are
 * done. stepDown decides whether the character stands on ground and picks up the velocity of what
 * it touches, which the next playerStep uses.
 */
#include "engine/collision/bullet/character_controller.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/collision/bullet/character_callbacks.h"

namespace zubo::collision {
namespace {

constexpr int kMaxRecoveryPasses = 5;
constexpr btScalar kRecoveryShare = btScalar(0.2);
constexpr int kMaxSweeps = 10;
constexpr btScalar kRemainingEnough = btScalar(0.01);
constexpr btScalar kEpsilon = FLT_EPSILON;
// A normal passes this only within about 2.6 degrees of straight up or down.
constexpr double kFlatNormal = 0.999;
// The library's added margin, which it keeps elsewhere at construction.
constexpr btScalar kAddedMargin = btScalar(0.02);

const btVector3 kUp(0, 1, 0);

btVector3 Lerp(const btVector3& a, const btVector3& b, btScalar f) { return a * (btScalar(1) - f) + b * f; }

bool IsZero(const btVector3& v) { return v.x() == 0 && v.y() == 0 && v.z() == 0; }

}  // namespace

CharacterController::CharacterController(btPairCachingGhostObject* ghost, btConvexShape* shape, btScalar stepHeight)
    : btKinematicCharacterController(ghost, shape, stepHeight, kUp) {
    m_addedMargin = kAddedMargin;
}

CharacterController::~CharacterController() = default;

// Dividing by the largest component first keeps the squares in length() from overflowing or
// vanishing: (0, 3, 4) becomes (0, 0.75, 1) with length 1.25, then (0, 0.6, 0.8). A zero vector
// gives the x axis instead of a division by zero.
btVector3 CharacterController::unit(const btVector3& v) {
    const btVector3 magnitude = v.absolute();
    const btScalar largest = magnitude[magnitude.maxAxis()];
    if (largest > 0) {
        const btVector3 scaled = v / largest;
        return scaled / scaled.length();
    }
    return btVector3(1, 0, 0);
}

// For a normal that faces upwards this is the tilt of the ground in radians. Flat ground gives 0;
// on a 30 degree slope the normal is 150 degrees from down, t is -60, and the result is 30.
btScalar CharacterController::slopeAngle(const btVector3& normal) {
    const btScalar fromDown = normal.angle(btVector3(0, -1, 0));
    const btScalar t = SIMD_HALF_PI - fromDown;
    return t < 0 ? t + SIMD_HALF_PI : t - SIMD_HALF_PI;
}

// Makes one correction pass and tells whether anything overlapped, so that the caller can repeat
// it.
bool CharacterController::RecoverFromPenetration(btCollisionWorld* world) {
    btVector3 low;
    btVector3 high;
    m_convexShape->getAabb(m_ghostObject->getWorldTransform(), low, high);
    // An earlier pass may have moved the ghost, so its broadphase box and pairs are refreshed
    // before contacts are computed.
    world->getBroadphase()->setAabb(m_ghostObject->getBroadphaseHandle(), low, high, world->getDispatcher());
    world->getDispatcher()->dispatchAllCollisionPairs(m_ghostObject->getOverlappingPairCache(),
                                                      world->getDispatchInfo(), world->getDispatcher());
    m_currentPosition = m_ghostObject->getWorldTransform().getOrigin();
    bool penetrated = false;
    btBroadphasePairArray& pairs = m_ghostObject->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        // getAllContactManifolds appends, so contacts of the previous pair must be cleared.
        m_manifoldArray.resize(0);
        const btBroadphasePair& pair = pairs[i];
        const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* second = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if ((first != nullptr && !first->hasContactResponse()) || (second != nullptr && !second->hasContactResponse()))
            continue;
        if (pair.m_algorithm != nullptr)
            pair.m_algorithm->getAllContactManifolds(m_manifoldArray);
        for (int j = 0; j < m_manifoldArray.size(); ++j) {
            const btPersistentManifold* manifold = m_manifoldArray[j];
            // The contact normal points from the second body towards the first, so the sign
            // depends on which of them the ghost is.
            const btScalar sign = manifold->getBody0() == m_ghostObject ? btScalar(-1) : btScalar(1);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                const btScalar distance = point.getDistance();
                if (distance < 0) {
                    // With the ghost as first body and a distance of -0.1, the product is +0.02
                    // along the normal, away from the obstacle. Taking only a fifth keeps several
                    // contacts, whose shares add up, from throwing the character too far.
                    m_currentPosition += point.m_normalWorldOnB * sign * distance * kRecoveryShare;
                    penetrated = true;
                }
            }
        }
    }
    btTransform moved = m_ghostObject->getWorldTransform();
    moved.setOrigin(m_currentPosition);
    m_ghostObject->setWorldTransform(moved);
    return penetrated;
}

// Must run before playerStep, which starts from the positions set here. Five passes on a single
// contact leave about a third of its depth (0.8 to the fifth power); the rest is left to later
// steps.
void CharacterController::preStep(btCollisionWorld* world) {
    m_touchingContact = false;
    for (int pass = 0; pass < kMaxRecoveryPasses && RecoverFromPenetration(world); ++pass)
        m_touchingContact = true;
    m_currentPosition = m_ghostObject->getWorldTransform().getOrigin();
    m_targetPosition = m_currentPosition;
}

btScalar CharacterController::convexSweep(btCollisionWorld* world, const btVector3& from, const btVector3& to,
                                          CharacterSweepCallback& callback) {
    callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
    callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
    btTransform start;
    btTransform end;
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(from);
    end.setOrigin(btScalar(2) * to - from);
    if (m_useGhostObjectSweepTest)
        m_ghostObject->convexSweepTest(m_convexShape, start, end, callback, m_allowedPenetration);
    else
        world->convexSweepTest(m_convexShape, start, end, callback, m_allowedPenetration);
    return btScalar(2) * callback.m_closestHitFraction;
}

void CharacterController::playerStep(btCollisionWorld* world, btScalar dt) {
    m_verticalVelocity -= m_gravity * dt;
    if (m_verticalVelocity > 0 && m_verticalVelocity > m_jumpSpeed)
        m_verticalVelocity = m_jumpSpeed;
    if (m_verticalVelocity < 0 && btFabs(m_verticalVelocity) > btFabs(m_fallSpeed))
        m_verticalVelocity = -btFabs(m_fallSpeed);
    // While the character follows a moving object, that object's vertical speed replaces its own
    // here.
    m_verticalOffset = IsZero(m_followVelocity) ? m_verticalVelocity * dt : m_followVelocity.y() * dt;

    btTransform kept = m_ghostObject->getWorldTransform();
    btVector3 move(0, 0, 0);
    if (m_useWalkDirection) {
        move = m_walkDirection;
    } else if (m_velocityTimeInterval > 0) {
        // The last step covers only the time that is left: with 0.010 s remaining and a step of
        // 0.016 s it moves for 0.010 s, and the interval then goes below zero, which ends the
        // movement.
        const btScalar moving = std::min(dt, m_velocityTimeInterval);
        m_velocityTimeInterval -= dt;
        // The followed object's y is left out because the vertical offset already contains it.
        move = btVector3(m_walkDirection.x() + m_followVelocity.x(), m_walkDirection.y(),
                         m_walkDirection.z() + m_followVelocity.z()) *
               moving;
    }
    // The order matters: raised by the step height, the sideways sweep clears low edges, and the
    // way down then sets the character on top of them.
    stepUp(world, dt);
    stepForwardAndStrafe(world, move);
    stepDown(world, dt);
    // Only the position changes; the ghost keeps its rotation.
    kept.setOrigin(m_currentPosition);
    m_ghostObject->setWorldTransform(kept);
}

void CharacterController::stepUp(btCollisionWorld* world, btScalar dt) {
    m_targetPosition = m_currentPosition + kUp * (m_stepHeight + std::max(m_verticalOffset, btScalar(0)));
    // Starting a little higher keeps the sweep from hitting the floor the character stands on.
    const btVector3 start = m_currentPosition + kUp * (m_convexShape->getMargin() + m_addedMargin);
    CharacterSweepCallback callback(m_ghostObject);
    const btScalar reached = convexSweep(world, start, m_targetPosition, callback);
    // Only a surface that faces down counts as a ceiling; touching a wall on the way up does not
    // stop the rise.
    if (reached < 1 && kUp.dot(callback.m_hitNormalWorld) < 0) {
        // A ceiling: fall at once.
        m_currentStepOffset = m_stepHeight * reached;
        m_currentPosition = m_interpolateUp ? Lerp(m_currentPosition, m_targetPosition, reached) : m_targetPosition;
        m_verticalVelocity = -(m_gravity * dt);
        if (btFabs(m_verticalVelocity) > btFabs(m_fallSpeed))
            m_verticalVelocity = -btFabs(m_fallSpeed);
        m_verticalOffset = 0;
    } else {
        // Records only the step height, not the jump part, so stepDown takes back the one and
        // leaves the other.
        m_currentStepOffset = m_stepHeight;
        m_currentPosition = m_targetPosition;
    }
}

// Turns a blocked move into a slide along the surface. The normal needs a horizontal part, or
// there is no side direction to normalise; both callers rule out the other case. Example: a move
// of (1, 0, 1) against a wall with normal (-1, 0, 0) becomes (-padding, 0, 1). Both callers pass 0
// and 1, which means no bounce and the full slide.
void CharacterController::updateTargetPositionBasedOnCollision(const btVector3& normal, btScalar tangentMagnitude,
                                                               btScalar normalMagnitude) {
    const btVector3 move = m_targetPosition - m_currentPosition;
    const btScalar length = move.length();
    // A move this short has no direction that could be normalised.
    if (length <= kEpsilon)
        return;
    m_targetPosition = m_currentPosition;
    const btVector3 side = btVector3(-normal.z(), 0, normal.x()).normalized();
    const btVector3 reflected = computeReflectionDirection(move.normalized(), normal).normalized();
    // The parallel part runs along the normal, away from the surface; the perpendicular part runs
    // along the surface.
    const btVector3 parallel = parallelComponent(reflected, normal);
    const btVector3 perpendicular = perpindicularComponent(reflected, normal);
    const btVector3 perpendicularMove = perpendicular * (normalMagnitude * length);
    // A downward move keeps the vertical part of its slide, so the character can glide down a
    // steep slope.
    if (move.y() < 0) {
        m_targetPosition += perpendicularMove + unit(parallel) * m_padding + parallel * (tangentMagnitude * length);
        return;
    }
    // Along the wall horizontally, off it by the padding, never higher.
    const btScalar slide = perpendicularMove.dot(side);
    const btVector3 shift = unit(parallel) * m_padding + side * slide;
    m_targetPosition += btVector3(shift.x(), 0, shift.z());
}

void CharacterController::stepForwardAndStrafe(btCollisionWorld* world, const btVector3& move) {
    m_targetPosition = m_currentPosition + move;
    btScalar remaining = 1;
    // A blocked sweep may reach 0 and use up nothing, so the number of passes is limited as well.
    for (int pass = 0; pass < kMaxSweeps && remaining > kRemainingEnough; ++pass) {
        CharacterSweepCallback callback(m_ghostObject);
        const btScalar reached = convexSweep(world, m_currentPosition, m_targetPosition, callback);
        remaining -= reached;
        if (reached >= 1) {
            m_currentPosition = m_targetPosition;
            break;
        }
        const btVector3& normal = callback.m_hitNormalWorld;
        // Floors and ceilings give no direction to slide in, so the move just ends short of them
        // by the padding.
        if (std::fabs(double(normal.y())) > kFlatNormal) {
            m_targetPosition = Lerp(m_currentPosition, m_targetPosition, reached);
            const btVector3 left = m_targetPosition - m_currentPosition;
            if (left.length() > m_padding)
                m_targetPosition -= unit(left) * m_padding;
        } else {
            updateTargetPositionBasedOnCollision(normal, 0, 1);
        }
        if ((m_targetPosition - m_currentPosition).length2() <= kEpsilon)
            break;
    }
    const btVector3 left = m_targetPosition - m_currentPosition;
    // After a free sweep both positions are equal and this is skipped; otherwise the last
    // corrected target has not been swept yet.
    if (left.length2() > kEpsilon) {
        CharacterSweepCallback callback(m_ghostObject);
        const btScalar reached = convexSweep(world, m_currentPosition, m_targetPosition, callback);
        if (reached < 1 && left.length() > m_padding)
            m_targetPosition -= unit(left) * m_padding;
        m_currentPosition = m_targetPosition;
    }
}

void CharacterController::stepDown(btCollisionWorld* world, btScalar dt) {
    btScalar drop = m_verticalVelocity < 0 ? -m_verticalVelocity * dt : btScalar(0);
    // A followed object that sinks adds its own way: -2 m/s over 0.016 s lowers the target by
    // another 0.032.
    if (m_followVelocity.y() < 0)
        drop -= m_followVelocity.y() * dt;
    if (drop > 0 && drop > m_fallSpeed && (m_wasOnGround || !m_wasJumping))
        drop = m_fallSpeed;
    // Takes back the rise of stepUp and adds the fall. The padding is included because the
    // character rests that far above the ground and would otherwise miss it.
    m_targetPosition -= kUp * (m_currentStepOffset + drop + m_padding);

    bool landed = false;
    btVector3 landingPoint(0, 0, 0);
    btVector3 landingNormal(0, 1, 0);
    btScalar remaining = 1;
    for (int pass = 0; pass < kMaxSweeps && remaining > kRemainingEnough; ++pass) {
        CharacterSweepCallback callback(m_ghostObject);
        const btScalar reached = convexSweep(world, m_currentPosition, m_targetPosition, callback);
        remaining -= reached;
        if (reached >= 1) {
            m_currentPosition = m_targetPosition;
            // Nothing is underneath, so there is nothing left to follow, and the check after the
            // loop will report the character as airborne.
            m_followVelocity.setValue(0, 0, 0);
            break;
        }
        const btVector3 normal = callback.m_hitNormalWorld;
        if (slopeAngle(normal) < m_maxSlopeRadians) {
            landed = true;
            landingPoint = callback.m_hitPointWorld;
            landingNormal = normal;
            const btVector3 reachedAt = Lerp(m_currentPosition, m_targetPosition, reached);
            const btVector3 travelled = reachedAt - m_currentPosition;
            if (travelled.length() > m_padding)
                m_currentPosition = reachedAt - unit(travelled) * m_padding;
            // Makes the positions equal so that the final sweep below does not move a landed
            // character again.
            m_targetPosition = m_currentPosition;
        } else if (normal.x() == 0 && normal.z() == 0) {
            // Too steep, or not a number: no sideways slide to make.
            m_targetPosition = Lerp(m_currentPosition, m_targetPosition, reached);
        } else {
            updateTargetPositionBasedOnCollision(normal, 0, 1);
            if ((m_targetPosition - m_currentPosition).length2() <= kEpsilon)
                break;
        }
        if (m_enableFollow && callback.m_hitCollisionObject != nullptr)
            m_followVelocity = callback.m_hitCollisionObject->getInterpolationLinearVelocity();
        if (landed)
            break;
    }
    if ((m_targetPosition - m_currentPosition).length2() > kEpsilon) {
        CharacterSweepCallback callback(m_ghostObject);
        const btScalar reached = convexSweep(world, m_currentPosition, m_targetPosition, callback);
        m_currentPosition = reached < 1 ? Lerp(m_currentPosition, m_targetPosition, reached) : m_targetPosition;
    }
    if (!landed) {
        // Without walkable ground, the character still counts as grounded while it follows
        // something that moves.
        m_wasOnGround = !IsZero(m_followVelocity);
        return;
    }
    // The callback is prepared only on the change from air to ground, not on every step spent
    // standing.
    if (!m_wasOnGround) {
        m_wasOnGround = true;
        if (m_touchGroundCallback) {
            // Everything is captured by value and run later. This must come before the vertical
            // velocity is cleared below, or the fall speed would be 0.
            m_pendingTouchGround = [callback = m_touchGroundCallback, fallSpeed = -m_verticalVelocity, landingPoint,
                                    landingNormal] { callback(fallSpeed, landingPoint, landingNormal); };
        }
    }
    m_verticalVelocity = 0;
    m_verticalOffset = 0;
    m_wasJumping = false;
}

// The direction argument is ignored, and there is no check here that the character stands on the
// ground.
void CharacterController::jump(const btVector3&) {
    m_verticalVelocity = m_jumpSpeed + m_followVelocity.y();
    m_wasJumping = true;
}

}  // namespace zubo::collision
