/*
 * Turns ragdoll descriptions into Bullet bodies and constraints and steps them with no engine
 * object in between. RagdollBody and RagdollJoint fill the records of a description; AddRagdoll
 * makes its bodies at given placements, then its joints through MakeJoint, and returns the index
 * from which Body reads them back. Floors and ragdolls share one list of bodies, so whatever is
 * added first shifts the indices of what follows. Placements, gravity and floors are in the
 * physics frame, while joint positions come in the engine's frame and have z negated on the way.
 */
#pragma once

// Ragdolls rebuilt in plain Bullet: a world made as the collision module makes its scene worlds, floors of
// the module's boxes, and the bodies and joints of a ragdoll's description as the ragdoll makes them, at
// the placements its parts took; stepped one fixed step of 1/60 s at a time.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btNNCGConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/model/physics_description.h"

namespace zubo::testing {

// Description records of one body or joint, the reader's defaults elsewhere.
inline world::PhysicsDescription::Body RagdollBody(const char* type, const char* bone, const btVector3& size,
                                                   float mass, const btVector3& position = {0, 0, 0}) {
    // What size means depends on the type when the body is made: half extents for Box, radius and
    // height for Capsule, and the radius in the first component for anything else. The position is
    // recorded in the description, but AddRagdoll places bodies by its placements.
    world::PhysicsDescription::Body body;
    body.type = type;
    body.boneName = bone;
    for (int k = 0; k < 3; ++k) {
        body.size[k] = size[k];
        body.position[k] = position[k];
    }
    body.mass = mass;
    return body;
}

// Bodies a and b are indices into the description's own list. For HingeConstraint the first two
// limits are the lower and upper angle in radians; for other types but PointConstraint each limit
// is the full swing about one axis.
inline world::PhysicsDescription::Constraint RagdollJoint(const char* type, uint32_t a, uint32_t b,
                                                          const btVector3& limit, const btVector3& atA = {0, 0, 0},
                                                          const btVector3& atB = {0, 0, 0}) {
    world::PhysicsDescription::Constraint joint;
    joint.type = type;
    joint.bodyA = a;
    joint.bodyB = b;
    for (int k = 0; k < 3; ++k) {
        joint.limit[k] = limit[k];
        joint.positionA[k] = atA[k];
        joint.positionB[k] = atB[k];
        // Half a turn a second, the speed at which the joint's motor may turn it.
        joint.targetVelocity[k] = 3.1415927f;
    }
    joint.complete = true;
    return joint;
}

// Owns all that it puts in the world, because Bullet keeps plain pointers: the world to its bodies
// and joints, a body to its shape, a joint to its two bodies.
class PlainRagdollWorld {
public:
    explicit PlainRagdollWorld(const btVector3& gravity) {
        btDefaultCollisionConstructionInfo info;
        // Pool sizes and solver settings can change contacts and so the motion; they must stay
        // equal to those of the scene worlds for the two to be comparable.
        info.m_defaultMaxPersistentManifoldPoolSize = 4096;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
        info.m_customCollisionAlgorithmMaxElementSize = 0;
        info.m_useEpaPenetrationAlgorithm = 1;
        configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        // The broadphase borrows the pair cache, which is why the cache is a member declared
        // before it.
        broadphase = std::make_unique<btDbvtBroadphase>(&pairs);
        world =
            std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), &solver, configuration.get());
        world->getDispatchInfo().m_useContinuous = true;
        world->setLatencyMotionStateInterpolation(false);
        world->setGravity(gravity);
    }
    ~PlainRagdollWorld() {
        // Joints leave first, since removing one also takes it off the lists of its two bodies,
        // which must still exist. Both kinds must be out before the members go, as the joints and
        // bodies are destroyed ahead of the world.
        for (const std::unique_ptr<btTypedConstraint>& joint : joints)
            world->removeConstraint(joint.get());
        for (const std::unique_ptr<btRigidBody>& body : bodies)
            world->removeRigidBody(body.get());
    }
    PlainRagdollWorld(const PlainRagdollWorld&) = delete;
    PlainRagdollWorld& operator=(const PlainRagdollWorld&) = delete;

    // A static box as the module adds one (friction 0.8), seeing and seen by every group.
    void AddFloor(const btVector3& half, const btVector3& centre, btScalar margin) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        shapes.back()->setMargin(margin);
        bodies.push_back(std::make_unique<btRigidBody>(0, nullptr, shapes.back().get()));
        bodies.back()->getWorldTransform().setOrigin(centre);
        bodies.back()->setFriction(btScalar(0.8));
        world->addRigidBody(bodies.back().get(), 0xFFFF, 0xFFFF);
    }

    // The description's bodies at the placements (physics frame), its joints between them; the index of
    // its first body.
    size_t AddRagdoll(const std::vector<btTransform>& placements, const world::PhysicsDescription& d) {
        // Taken before anything is added; it turns the description's indices into the world's.
        // After one floor it is 1, so a joint's body 0 is bodies[1].
        const size_t first = bodies.size();
        for (size_t i = 0; i < d.bodies.size(); ++i) {
            const world::PhysicsDescription::Body& b = d.bodies[i];
            if (b.type == "Box")
                shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size[0], b.size[1], b.size[2])));
            else if (b.type == "Capsule")
                shapes.push_back(std::make_unique<btCapsuleShape>(b.size[0], b.size[1]));
            else
                shapes.push_back(std::make_unique<btSphereShape>(b.size[0]));
            // Bullet does not derive inertia from mass and shape by itself; left at zero, the body
            // would not turn under torque.
            btVector3 inertia(0, 0, 0);
            shapes.back()->calculateLocalInertia(b.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo made(b.mass, nullptr, shapes.back().get(), inertia);
            made.m_restitution = b.restitution;
            bodies.push_back(std::make_unique<btRigidBody>(made));
            btRigidBody& body = *bodies.back();
            body.setDamping(b.damping[0], b.damping[1]);
            body.setSleepingThresholds(4, btScalar(2.5));
            // Keeps the body simulated when it comes to rest, so it does not fall asleep part way
            // through a run.
            body.setActivationState(DISABLE_DEACTIVATION);
            // There must be a placement for each body. Bullet keeps the interpolation transform
            // apart from the world transform, so both are set, or the former would stay at the
            // identity it was constructed with.
            body.setWorldTransform(placements[i]);
            body.setInterpolationWorldTransform(placements[i]);
            // What the scene world gives what it adds.
            body.setFriction(btScalar(0.8));
            // Bullet lets a pair collide when each one's group meets the other's mask. 0xFFFB
            // contains 0x0020, so ragdoll bodies meet each other as well as the floor, whose group
            // and mask are 0xFFFF.
            world->addRigidBody(&body, 0xFFFB, 0x0020);
        }
        const size_t firstJoint = joints.size();
        for (const world::PhysicsDescription::Constraint& c : d.constraints)
            joints.push_back(MakeJoint(*bodies[first + c.bodyA], *bodies[first + c.bodyB], c));
        // Starts at the first new joint, so a second ragdoll does not add the first one's joints
        // again. The flag stops the two bodies of a joint from colliding with each other.
        for (size_t j = firstJoint; j < joints.size(); ++j)
            world->addConstraint(joints[j].get(), true);
        return first;
    }

    // The time passed equals the fixed step, so each call runs one substep and leaves no
    // remainder; the limit of 8 is not reached.
    void Step() { world->stepSimulation(btScalar(1.0 / 60.0), 8, btScalar(1.0 / 60.0)); }
    const btRigidBody& Body(size_t index) const { return *bodies[index]; }

private:
    // Engine-frame positions with z negated, identity rotations.
    static btTransform Frame(const float* position) {
        return btTransform(btMatrix3x3::getIdentity(), btVector3(position[0], position[1], -position[2]));
    }

    static std::unique_ptr<btTypedConstraint> MakeJoint(btRigidBody& a, btRigidBody& b,
                                                        const world::PhysicsDescription::Constraint& c) {
        const btTransform frameA = Frame(c.positionA);
        const btTransform frameB = Frame(c.positionB);
        // Holds the two pivots together and leaves rotation free, so limits and motor values are
        // not read for this type.
        if (c.type == "PointConstraint")
            return std::make_unique<btPoint2PointConstraint>(a, b, frameA.getOrigin(), frameB.getOrigin());
        auto spring = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, RO_XYZ);
        // Equal lower and upper limits lock an axis, so the two frames' origins cannot drift apart
        // and the joint only turns.
        spring->setLinearLowerLimit(btVector3(0, 0, 0));
        spring->setLinearUpperLimit(btVector3(0, 0, 0));
        // Just under pi, so that a clamped angle stays inside Bullet's range of -pi to pi.
        const btScalar limit = btScalar(3.1415925);
        const bool hinge = c.type == "HingeConstraint";
        if (hinge) {
            // The angle of body A's origin about z seen from frame A.
            btVector3 p = frameA.inverse().getOrigin();
            p.setZ(0);
            btScalar rest = 0;
            // With no offset in the xy plane there is no angle to measure; rest stays 0 and the
            // division by a zero length is avoided. For positionA (0, 1, 0), p is (0, -1, 0), the
            // acos of 0 is pi/2, and the negative y makes rest -pi/2.
            if (p.length() > 0) {
                p.normalize();
                rest = std::acos(p.x()) * (p.y() < 0 ? -1 : 1);
            }
            // x and y are locked at 0, leaving z as the hinge's axis. Limits of -0.5 and 0.5 with
            // a rest of -pi/2 become about -2.07 and -1.07.
            spring->setAngularLowerLimit(btVector3(0, 0, std::clamp(c.limit[0] + rest, -limit, limit)));
            spring->setAngularUpperLimit(btVector3(0, 0, std::clamp(c.limit[1] + rest, -limit, limit)));
        } else {
            btVector3 lower;
            btVector3 upper;
            for (int k = 0; k < 3; ++k) {
                // The limit is split evenly to both sides and its sign is dropped: 1.0 or -1.0
                // gives -0.5 to 0.5, 8 is cut from 4 to 3.1415925, and 0 locks the axis.
                const btScalar half = std::min(std::fabs(btScalar(0.5) * c.limit[k]), limit);
                lower[k] = -half;
                upper[k] = half;
            }
            spring->setAngularLowerLimit(lower);
            spring->setAngularUpperLimit(upper);
        }
        for (int axis = 0; axis < 6; ++axis) {
            spring->enableSpring(axis, false);
            spring->setBounce(axis, 0);
        }
        // Axes 3 to 5 are the rotations. A hinge starts at k = 2 and drives axis 5 alone, as its
        // other two are locked.
        for (int k = hinge ? 2 : 0; k < 3; ++k) {
            spring->enableMotor(3 + k, true);
            // As a servo the motor turns towards a target angle, 0 unless set, with the target
            // velocity as its speed and the motor force as its cap.
            spring->setServo(3 + k, true);
            spring->setDamping(3 + k, btScalar(0.9), true);
            spring->setTargetVelocity(3 + k, c.targetVelocity[k]);
            spring->setMaxMotorForce(3 + k, c.maxMotorForce[k]);
        }
        return spring;
    }

    // Declaration order matters: members are destroyed from last to first, so joints go before
    // bodies, bodies before shapes, and the world before the solver, broadphase and dispatcher it
    // uses.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btHashedOverlappingPairCache pairs;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    btNNCGConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

}  // namespace zubo::testing
