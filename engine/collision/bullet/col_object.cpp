/*
 * Presents a rigid body as a counted engine object, converting between engine and physics frames
 * at its edge. Setters that move the body write its world transform, then share one last step that
 * wakes it and refreshes its bounds in the scene. Mask and group are kept in the user data and
 * copied to the broadphase proxy if there is one, so they can be set before the body enters a
 * scene.
 */
#include "engine/collision/bullet/col_object.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include <cmath>

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/scene_col.h"

namespace zubo::collision {
namespace {

// The comparison also turns a NaN mass into 0.
btRigidBody::btRigidBodyConstructionInfo BodyInfo(float mass, btCollisionShape* shape, const btVector3& inertia) {
    return {mass > 0.0f ? mass : 0.0f, nullptr, shape, inertia};
}

}  // namespace

// The base is built before the member takes the shape over, so shape.get() is still valid when it
// is read.
ColObject::ColObject(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& inertia)
    : btRigidBody(BodyInfo(mass, shape.get(), inertia)), ownedShape(std::move(shape)) {
    userData.id = NextObjectId();
    setUserPointer(&userData);
}

ColObject::ColObject(btCollisionShape* shape, float mass, int32_t type)
    : btRigidBody(BodyInfo(mass, shape, btVector3(0, 0, 0))) {
    userData.type = type;
    userData.id = NextObjectId();
    setUserPointer(&userData);
}

ColObject::ColObject(std::unique_ptr<btCollisionShape> shape, const btRigidBody::btRigidBodyConstructionInfo& info,
                     int32_t type)
    : btRigidBody(info), ownedShape(std::move(shape)) {
    userData.type = type;
    userData.id = NextObjectId();
    setUserPointer(&userData);
}

ColObject::~ColObject() { scriptWrapper.Detach(); }

ColObject* ColObject::Of(const btCollisionObject* body) {
    // A null user pointer marks a foreign body; upcast also gives null for a collision object that
    // is not a rigid body.
    if (body == nullptr || body->getUserPointer() == nullptr)
        return nullptr;
    // Every body that carries user data is one of ours.
    return const_cast<ColObject*>(static_cast<const ColObject*>(btRigidBody::upcast(body)));
}

void ColObject::AddRef() { references.fetch_add(1, std::memory_order_relaxed); }

void ColObject::Release() {
    // Acquire-release makes other threads' writes before their own releases visible to the thread
    // that deletes.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void ColObject::SetPosition(const Vector3& position) {
    getWorldTransform().setOrigin(ToPhysics(position));
    Moved();
}

Vector3 ColObject::GetPosition() const { return FromPhysics(getWorldTransform().getOrigin()); }

void ColObject::SetRotationMatrix(const math3d::Matrix3& rotation) {
    getWorldTransform().setBasis(ToPhysics(rotation));
    Moved();
}

math3d::Matrix3 ColObject::GetRotationMatrix() const { return FromPhysics(getWorldTransform().getBasis()); }

void ColObject::SetTransform(const Matrix& transform) {
    // Both parts are written before Moved, so the bounds are refreshed once, from a complete
    // transform.
    getWorldTransform().setBasis(ToPhysics(math3d::Matrix3::FromMatrix4(transform)));
    getWorldTransform().setOrigin(ToPhysics(transform.GetTranslation()));
    Moved();
}

void ColObject::SetWorldMatrix(const Matrix& matrix) {
    Matrix placement = matrix.GetRotation();
    placement.SetTranslation(matrix.GetTranslation());
    SetTransform(placement);
}

void ColObject::Moved() {
    // Forced, because the library otherwise ignores the call for static and kinematic bodies.
    activate(true);
    if (scene != nullptr)
        scene->RefreshBounds(*this);
}

void ColObject::SetMask(uint16_t mask) {
    userData.mask = mask;
    if (btBroadphaseProxy* proxy = getBroadphaseHandle())
        proxy->m_collisionFilterMask = mask;
}

void ColObject::SetMargin(float margin) {
    // Negative, infinite and NaN margins are ignored. The margin belongs to the shape, so bodies
    // sharing that shape change together.
    if (getCollisionShape() != nullptr && std::isfinite(margin) && margin >= 0.0f)
        getCollisionShape()->setMargin(margin);
}

void ColObject::SetGroup(uint16_t group) {
    userData.group = group;
    if (btBroadphaseProxy* proxy = getBroadphaseHandle())
        proxy->m_collisionFilterGroup = group;
}

ISceneCol* ColObject::GetScene() const { return scene; }

void ColObject::OnAddedToScene(SceneCol& world) {
    scene = &world;
    SetMask(userData.mask);
    SetGroup(userData.group);
}

void ColObject::OnRemovedFromScene(btDynamicsWorld& world) {
    // Each removal shortens the list, so index 0 is the next constraint; a rising index would skip
    // some.
    while (getNumConstraintRefs() > 0) {
        btTypedConstraint* constraint = getConstraintRef(0);
        // Takes the constraint off both bodies, also one the world never held.
        world.removeConstraint(constraint);
        // Deleted only after both bodies let go, or the other one would keep a dangling reference.
        delete constraint;
    }
    scene = nullptr;
}

}  // namespace zubo::collision
