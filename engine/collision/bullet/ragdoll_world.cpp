// A ragdoll in its scene's collision world: joining and leaving it, the bones after each step, pins,
// explosions and the stuck check that frees a ragdoll placed inside other bodies.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/ragdoll.h"
#include "engine/collision/bullet/ragdoll_commands.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

constexpr uint16_t kPartMask = 0x0020;
constexpr uint16_t kPartGroup = 0xFFFB;
constexpr int kStuckPasses = 3;
constexpr float kStuckProbeShare = 0.8f;
constexpr btScalar kHalfTurn = btScalar(3.1415927f);
// Below this squared length an explosion's push has no direction of its own: it goes up.
constexpr btScalar kTinySquared = btScalar(1.0 / 70368744177664.0);

btTransform PinPlacement(const Matrix& placement) {
    Vector3 position;
    Vector3 scale;
    Matrix rotation;
    placement.Decompose(position, rotation, scale);
    return btTransform(collision::ToPhysics(math3d::Matrix3::FromMatrix4(rotation)),
                       collision::ToPhysics(placement.GetTranslation()));
}

// Wraps each angle into -pi to pi, the range Bullet measures joint angles in: 4.0 becomes 4.0 - 2
// pi, about -2.28.
btVector3 NormalisedAngles(const Vector3& angles) {
    return {btNormalizeAngle(angles.x), btNormalizeAngle(angles.y), btNormalizeAngle(angles.z)};
}

btSphereShape& ExplosionSphere() {
    static btSphereShape sphere(1);
    return sphere;
}

btCollisionObject MakeProbe(btCollisionShape& shape) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    return probe;
}

// The process-wide probes, used only inside scene steps, which run one at a time.
btCollisionObject& StuckProbe() {
    static btCollisionObject probe = MakeProbe(StuckCheckBoxShape());
    return probe;
}

btCollisionObject& ExplosionProbe() {
    static btCollisionObject probe = MakeProbe(ExplosionSphere());
    return probe;
}

// The deepest contact of the probe with anything but the ragdoll's own parts, and the way out of it.
class StuckingCallback final : public btCollisionWorld::ContactResultCallback {
public:
    StuckingCallback(const Ragdoll& ragdoll, const btCollisionObject& probe) : ragdoll(ragdoll), probe(probe) {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = 0xFFFF;
    }

    // Parts of this ragdoll are refused before any contact is computed; otherwise the probe,
    // placed in the middle of the ragdoll, would be pushed away from the ragdoll's own limbs.
    // Everything else goes through Bullet's group and mask test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* data = object != nullptr ? static_cast<const ColUserData*>(object->getUserPointer()) : nullptr;
        if (data != nullptr && data->type == ColUserData::kRagdollPartType) {
            const auto* part = static_cast<const RagdollPart*>(ColObject::Of(object));
            if (part != nullptr && part->GetRagdoll() == &ragdoll)
                return false;
        }
        return ContactResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar distance = point.getDistance();
        // depth starts at 0, so touching or separated contacts are ignored and only a deeper
        // overlap replaces the last one. With the probe as first object, distance -0.3 and normal
        // (0, 1, 0) give pushOut (0, 0.3, 0); with the probe as second object it is (0, -0.3, 0).
        if (distance < depth) {
            depth = distance;
            // The normal points from the second object to the first.
            btVector3 normal = point.m_normalWorldOnB.safeNormalize();
            if (first->getCollisionObject() != &probe)
                normal = -normal;
            pushOut = normal * -distance;
            hit = true;
        }
        return 0;
    }

    btScalar depth = 0;
    btVector3 pushOut{0, 0, 0};
    bool hit = false;

private:
    const Ragdoll& ragdoll;
    const btCollisionObject& probe;
};

// The explosion's pushes on one part: away from the centre at each contact point within the radius.
class PartExplosionCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PartExplosionCallback(btRigidBody& part, const btVector3& centre, btScalar radius, btScalar force)
        : part(part), centre(centre), radius(radius), force(force) {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = 0xFFFF;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // An impulse alone does not wake a sleeping body, so it is woken first.
        if (part.getActivationState() == ISLAND_SLEEPING)
            part.setActivationState(ACTIVE_TAG);
        const bool partFirst = first->getCollisionObject() == &part;
        // Bullet may report the part as either object, so the point on the part's own surface is
        // picked by order. offset is that point relative to the part's origin, which applyImpulse
        // needs to turn off-centre pushes into spin.
        const btVector3 onPart = partFirst ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
        const btVector3 offset = onPart - part.getWorldTransform().getOrigin();
        btVector3 d = part.getWorldTransform().getOrigin() + offset - centre;
        if (d.length2() < kTinySquared)
            d = btVector3(d.x(), 1, d.z());
        // The push does not fade with distance: a contact 1 unit or 4 units away in a radius of 5
        // gets the same impulse, and one past the radius gets none.
        if (d.length() <= radius)
            part.applyImpulse(d.normalized() * force, offset);
        return 0;
    }

private:
    btRigidBody& part;
    btVector3 centre;
    btScalar radius;
    btScalar force;
};

}  // namespace

// The ragdoll may have been destroyed since the command was queued. IsRagdollBound only compares
// addresses, so it must come before GetScene, the first call that reads the ragdoll.
void ExplodeRagdollCommand::Apply(SceneCol& world) {
    if (world.IsRagdollBound(ragdoll) && ragdoll->GetScene() == &world)
        ragdoll->ExplodeSync(centre, radius, force);
}

void ExplodeRagdollCommand::Free() { ExplodeRagdollCommandPool::Instance().Delete(this); }

// Bodies go in before the joints that link them, and AddRagdoll appends last, which keeps newly
// added ragdolls at the end of the scene's list, where Step looks for pending stuck checks.
void Ragdoll::AddToWorld() {
    stuckCheckPending = true;
    Rescale();
    for (size_t i = 0; i < parts.size(); ++i) {
        RagdollPart& part = *parts[i];
        part.SetMask(kPartMask);
        part.SetGroup(kPartGroup);
        scene->AddObject(&part);
        part.setSleepingThresholds(Ragdoll::kLinearSleep, Ragdoll::kAngularSleep);
        // Part i is driven by motion state i; parts beyond the motion states keep the transform
        // they have. The interpolation transform is set too, so that no old pose is left in it for
        // the first step.
        if (i < motionStates.size()) {
            btTransform placed;
            motionStates[i].getWorldTransform(placed);
            part.setWorldTransform(placed);
            part.setInterpolationWorldTransform(placed);
            const uint16_t bone = motionStates[i].GetBone();
            if (bone != BoneMotionState::kModelBone && !part.isStaticObject())
                model->SetBonePhysics(bone, true);
        }
        part.setActivationState(ACTIVE_TAG);
    }
    // true stops linked parts from colliding with each other and also makes Bullet count the joint
    // in getNumConstraintRefs, by which CheckStuck picks the parts to move.
    for (const std::unique_ptr<btTypedConstraint>& joint : constraints)
        scene->AddConstraint(joint.get(), true);
    scene->AddRagdoll(this);
    inWorld = true;
}

// Joints and pins leave while their bodies are still in the world, as Bullet does not remove them
// with a body. The joints are kept for the next AddToWorld; the pins are destroyed here and must
// be set again.
void Ragdoll::RemoveFromWorld() {
    scene->RemoveRagdoll(this);
    for (const BoneMotionState& state : motionStates) {
        if (state.GetBone() != BoneMotionState::kModelBone)
            model->SetBonePhysics(state.GetBone(), false);
    }
    for (const std::unique_ptr<btTypedConstraint>& joint : constraints)
        scene->RemoveConstraint(joint.get());
    for (const std::unique_ptr<btTypedConstraint>& pin : pins)
        scene->RemoveConstraint(pin.get());
    pins.clear();
    for (RagdollPart* part : parts)
        scene->RemoveObject(part);
    inWorld = false;
}

// Static parts are not written back, so their bones stay with the animation. The refresh comes
// last so that animated bones hang from the parents the physics has just placed.
void Ragdoll::WritePoses() {
    for (size_t i = 0; i < motionStates.size(); ++i) {
        const BoneMotionState& state = motionStates[i];
        if (state.GetBone() == BoneMotionState::kModelBone) {
            model->SetNodeWorldTransform(state.GetLastPosition(), state.GetScale(), state.GetLastRotation());
        } else if (!parts[i]->isStaticObject()) {
            model->SetBoneWorldMatrix(state.GetBone(), state.GetLastBoneMatrix());
        }
    }
    model->RefreshAnimatedBones();
}

void Ragdoll::PostStep() {
    WritePoses();
    UpdateBoundingBox();
    if (enabled && model->HasNode())
        model->SetNodeBoundingBox(box);
}

void Ragdoll::CheckStuck() {
    if (scene == nullptr)
        return;
    if (scene->IsSimulating()) {
        common::LogError("Can not check object stucking while scene is updating! thread unsafe!");
        stuckCheckPending = false;
        return;
    }
    UpdateBoundingBox();
    btCollisionObject& probe = StuckProbe();
    // The probe box is a little smaller than the ragdoll's own box, so light brushing at the edges
    // does not count as stuck: half extents (0.5, 1, 0.25) scale it by (0.4, 0.8, 0.2).
    StuckCheckBoxShape().setLocalScaling(btVector3(kStuckProbeShare * box.halfExtents.x,
                                                   kStuckProbeShare * box.halfExtents.y,
                                                   kStuckProbeShare * box.halfExtents.z));
    const btVector3 start = collision::ToPhysics(box.GetCenter());
    probe.getWorldTransform().setIdentity();
    probe.getWorldTransform().setOrigin(start);
    // Each pass undoes the deepest overlap and tests again from the new place, as leaving one body
    // may lead into another. Pushes of 0.3 up and then 0.1 along x add up to a delta of (0.1, 0.3,
    // 0).
    for (int pass = 0; pass < kStuckPasses; ++pass) {
        StuckingCallback callback(*this, probe);
        scene->GetDynamicsWorld().contactTest(&probe, callback);
        if (!callback.hit)
            break;
        probe.getWorldTransform().setOrigin(probe.getWorldTransform().getOrigin() + callback.pushOut);
    }
    const btVector3 delta = probe.getWorldTransform().getOrigin() - start;
    if (!delta.isZero()) {
        for (RagdollPart* part : parts) {
            if (!part->isStaticObject() && part->getNumConstraintRefs() > 0)
                part->getWorldTransform().setOrigin(part->getWorldTransform().getOrigin() + delta);
        }
    }
    stuckCheckPending = false;
}

void Ragdoll::Explode(const Vector3& centre, float radius, float force) {
    if (scene == nullptr || parts.empty())
        return;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) || !std::isfinite(radius) ||
        !std::isfinite(force))
        return;
    // Queued, not applied at once, since a step may be running; when the pool gives no command the
    // explosion is dropped.
    if (ExplodeRagdollCommand* command = ExplodeRagdollCommandPool::Instance().New(this, centre, radius, force))
        scene->QueueCommand(command);
}

// Must run outside the simulation, as it uses the shared probe and changes velocities; the queued
// command reaches it from RunCommands, ahead of stepSimulation.
void Ragdoll::ExplodeSync(const Vector3& centre, float radius, float force) {
    if (scene == nullptr || parts.empty())
        return;
    btSphereShape& sphere = ExplosionSphere();
    sphere.setUnscaledRadius(radius);
    btCollisionObject& probe = ExplosionProbe();
    const btVector3 middle = collision::ToPhysics(centre);
    probe.getWorldTransform().setIdentity();
    probe.getWorldTransform().setOrigin(middle);
    for (RagdollPart* part : parts) {
        PartExplosionCallback callback(*part, middle, radius, force);
        scene->GetDynamicsWorld().contactPairTest(&probe, part, callback);
    }
}

void Ragdoll::LockBone(uint16_t bone, const Matrix& world, const Vector3& angularLower, const Vector3& angularUpper) {
    if (scene == nullptr || !inWorld)
        return;
    for (size_t i = 0; i < motionStates.size(); ++i) {
        const BoneMotionState& state = motionStates[i];
        if (state.GetBone() != bone)
            continue;
        const btTransform frame = PinPlacement(state.GetOffset() * world);
        // This constructor joins the part to Bullet's fixed body, so frame A is in world space and
        // frame B in the part's own. With both linear limits at zero the part's origin is held at
        // the pin; the angular limits say how far it may turn.
        auto pin = std::make_unique<btGeneric6DofConstraint>(*parts[i], btTransform::getIdentity(), true);
        pin->setFrames(frame, btTransform::getIdentity());
        pin->setLinearLowerLimit(btVector3(0, 0, 0));
        pin->setLinearUpperLimit(btVector3(0, 0, 0));
        pin->setAngularLowerLimit(NormalisedAngles(angularLower));
        pin->setAngularUpperLimit(NormalisedAngles(angularUpper));
        scene->AddConstraint(pin.get(), false);
        const btVector3 gravity = scene->GetDynamicsWorld().getGravity().absolute();
        pin->setDbgDrawSize(std::max({gravity.x(), gravity.y(), gravity.z()}) * btScalar(0.2) / btScalar(9.8));
        pins.push_back(std::move(pin));
        return;
    }
}

// Limits of half a turn either way on each axis leave rotation free, so only the position is held.
void Ragdoll::LockBone(uint16_t bone, const Vector3& position) {
    Matrix at = Matrix::Identity();
    at.SetTranslation(position);
    LockBone(bone, at, Vector3(-kHalfTurn, -kHalfTurn, -kHalfTurn), Vector3(kHalfTurn, kHalfTurn, kHalfTurn));
}

bool Ragdoll::UnlockBone(int32_t pin) {
    if (scene != nullptr && pin >= 0 && size_t(pin) < pins.size()) {
        // The world must let go before erase destroys the pin. Later pins move down one index:
        // with pins 0, 1 and 2, removing 1 turns 2 into 1.
        scene->RemoveConstraint(pins[size_t(pin)].get());
        pins.erase(pins.begin() + pin);
    }
    return false;
}

void Ragdoll::SetLockTransform(int32_t pin, const Matrix& world) {
    if (pin < 0 || size_t(pin) >= pins.size())
        return;
    // The cast holds because LockBone stores btGeneric6DofConstraint objects in pins; another
    // joint type there would break it.
    auto* lock = static_cast<btGeneric6DofConstraint*>(pins[size_t(pin)].get());
    lock->setFrames(PinPlacement(world), lock->getFrameOffsetB());
    // A moved frame does not wake a sleeping part by itself, and the part would stay at the old
    // place.
    lock->getRigidBodyA().activate(true);
    lock->getRigidBodyB().activate(true);
}

}  // namespace zubo::collision
