// The impulse and explosion commands of a scene world, queued between steps and run as a step begins.
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>

#include "engine/collision/bullet/col_user_data.h"
#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/collision/bullet/scene_commands.h"

namespace zubo::collision {
namespace {

// Below this squared length the explosion's direction is taken straight up.
constexpr btScalar kTinyDirection2 = btScalar(1.4210855e-14);
// Added to the height of a unit direction, which is then normalised again: a level push (1, 0, 0)
// becomes (1, 0.5, 0) and then about (0.894, 0.447, 0).
constexpr btScalar kRagdollLift = btScalar(0.5);
// An explosion's result starts farther away than any contact.
constexpr btScalar kFarDistance = btScalar(100.0);

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Rigid bodies that can be pushed: not static and not switched out of the simulation.
btRigidBody* PushableBody(btBroadphaseProxy* proxy) {
    // upcast gives null for collision objects that are not rigid bodies, such as ghosts.
    btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (body == nullptr || body->isStaticObject() || body->getActivationState() == DISABLE_SIMULATION)
        return nullptr;
    return body;
}

void Wake(btRigidBody& body) {
    // The library does not move a sleeping body, so a new velocity would have no effect until
    // something else woke it. Bodies in other states keep their state.
    if (body.getActivationState() == ISLAND_SLEEPING)
        body.activate();
}

// Gives one and the same impulse to each pushable body whose broadphase bounds meet the box.
// Bounds decide, not shapes, so a body may be pushed although its shape stays clear of the box.
class ImpulseCallback final : public btBroadphaseAabbCallback {
public:
    explicit ImpulseCallback(const btVector3& impulse) : impulse(impulse) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (btRigidBody* body = PushableBody(const_cast<btBroadphaseProxy*>(proxy))) {
            Wake(*body);
            // Applied at the centre of mass, so it adds no spin; the speed gained is the impulse
            // divided by the mass, 10 on a mass of 2 giving 5.
            body->applyCentralImpulse(impulse);
        }
        return true;
    }

private:
    btVector3 impulse;
};

// The explosion's contacts with one body: each point before the first penetrating one throws the body.
class ImpulseManifoldResult final : public btManifoldResult {
public:
    ImpulseManifoldResult(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* target,
                          btRigidBody& body, const btVector3& centre, btScalar radius, btScalar strength)
        : btManifoldResult(probe, target), body(body), centre(centre), radius(radius), strength(strength) {}

    void addContactPoint(const btVector3&, const btVector3& pointInWorld, btScalar depth) override {
        // Depth is negative once the shapes overlap. With depths 0.02, -0.1 and -0.3 in turn, the
        // first two points push the body and the third is ignored.
        if (distance < 0)
            return;
        distance = depth;
        Wake(body);
        const btVector3 bodyCentre = body.getCenterOfMassPosition();
        btVector3 direction = bodyCentre - centre;
        // A body centred on the explosion has no direction to normalise, so it is given one of
        // about unit length upwards.
        if (direction.length2() < kTinyDirection2)
            direction.setY(1.0);
        // The centre of mass is measured here, not the contact: at radius 5, a long body touched
        // at 4 but centred at 6 is woken and not thrown.
        if (direction.length() > radius)
            return;
        direction.normalize();
        const auto* data = static_cast<const ColUserData*>(body.getUserPointer());
        // A ragdoll part with no constraint left is thrown like an ordinary body, without the
        // lift.
        if (data != nullptr && data->type == ColUserData::kRagdollPartType && body.getNumConstraintRefs() > 0) {
            direction.setY(direction.y() + kRagdollLift);
            direction.normalize();
        }
        // The second argument is the contact's offset from the centre of mass, so an off-centre
        // contact also spins the body. Strength does not fade with distance, and a negative one
        // pulls inwards.
        body.applyImpulse(direction * strength, pointInWorld - bodyCentre);
    }

private:
    btRigidBody& body;
    btVector3 centre;
    btScalar radius;
    btScalar strength;
    btScalar distance = kFarDistance;
};

// Runs the narrow phase between the probe sphere and each pushable body the broadphase offers. The
// contacts are used up at once by ImpulseManifoldResult, which pushes as it is told of them.
class ExplosionCallback final : public btBroadphaseAabbCallback {
public:
    ExplosionCallback(btCollisionObject& probe, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                      btScalar radius, btScalar strength)
        : probe(probe), dispatcher(dispatcher), info(info), radius(radius), strength(strength) {}

    bool process(const btBroadphaseProxy* proxy) override {
        btRigidBody* body = PushableBody(const_cast<btBroadphaseProxy*>(proxy));
        if (body == nullptr || body == &probe)
            return true;
        const btCollisionObjectWrapper probeWrap(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(),
                                                 -1, -1);
        const btCollisionObjectWrapper bodyWrap(nullptr, body->getCollisionShape(), body, body->getWorldTransform(), -1,
                                                -1);
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(&probeWrap, &bodyWrap, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (algorithm == nullptr)
            return true;
        ImpulseManifoldResult result(&probeWrap, &bodyWrap, *body, probe.getWorldTransform().getOrigin(), radius,
                                     strength);
        algorithm->processCollision(&probeWrap, &bodyWrap, info, &result);
        // The dispatcher built the algorithm in memory it manages, so the destructor is called by
        // hand and the memory handed back; delete would not do.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return true;
    }

private:
    btCollisionObject& probe;
    btCollisionDispatcher& dispatcher;
    const btDispatcherInfo& info;
    btScalar radius;
    btScalar strength;
};

}  // namespace

void SceneCol::ApplyImpulse(const Vector3& centre, const Vector3& halfExtents, const Vector3& impulse) {
    // Checked before queuing, because the values are used later, when the command runs in the
    // step, and a NaN there would spread into the bodies' velocities.
    if (!IsFinite(centre) || !IsFinite(halfExtents) || !IsFinite(impulse))
        return;
    // When the pool gives no command, the request is dropped without a message.
    if (ImpulseCommand* command = ImpulseCommandPool::Instance().New(centre, halfExtents, impulse))
        QueueCommand(command);
}

void SceneCol::Explode(const Vector3& centre, float radius, float strength) {
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f || !std::isfinite(strength))
        return;
    if (ExplodeCommand* command = ExplodeCommandPool::Instance().New(centre, radius, strength))
        QueueCommand(command);
}

void SceneCol::ApplyImpulseSync(const Vector3& centre, const Vector3& halfExtents, const Vector3& impulse) {
    const btVector3 middle = ToPhysics(centre);
    // A negative half extent would put the box's lower corner above its upper one; with the sign
    // dropped, -2 asks for the same box as 2.
    const btVector3 half(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    ImpulseCallback callback(ToPhysics(impulse));
    broadphase->aabbTest(middle - half, middle + half, callback);
}

void SceneCol::ApplyImpulseSync(const Vector3& centre, float radius, float strength) {
    const btVector3 middle = ToPhysics(centre);
    // One sphere serves each explosion in turn, so its radius and place must be set before the
    // broadphase test starts the callbacks.
    probeShape->setUnscaledRadius(radius);
    probe->getWorldTransform().setIdentity();
    probe->getWorldTransform().setOrigin(middle);
    // This cube is just the coarse choice: at radius 5 a small body at offset (4, 4, 4) is in it,
    // yet about 6.9 away, and the sphere's contact test then leaves it out.
    const btVector3 reach(radius, radius, radius);
    ExplosionCallback callback(*probe, *dispatcher, world->getDispatchInfo(), radius, strength);
    broadphase->aabbTest(middle - reach, middle + reach, callback);
}

}  // namespace zubo::collision
