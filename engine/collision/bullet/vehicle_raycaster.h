#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

namespace zubo::collision {

struct ColUserData;

// The closest hit of a wheel's ray, with the hit triangle's part and index: the library's group and mask
// test, no ragdoll parts, and the module's triangle colour filter.
class VehicleRayResultCallback final : public btCollisionWorld::RayResultCallback {
public:
    VehicleRayResultCallback(const btVector3& from, const btVector3& to) : rayFrom(from), rayTo(to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    btVector3 rayFrom;
    btVector3 rayTo;
    btVector3 hitNormal{0, 0, 0};
    btVector3 hitPoint{0, 0, 0};
    int shapePart = -1;
    int triangleIndex = -1;
};

// The ray caster the library asks for each wheel: the closest body with contact response under the
// wheel, with the ground normal blended from the mesh's vertex normals when smoothing is on. Runs inside
// the world's step.
class SmoothVehicleRaycaster final : public btVehicleRaycaster {
public:
    SmoothVehicleRaycaster(btDynamicsWorld* world, bool smooth, const ColUserData& filter)
        : world(world), smooth(smooth), filter(filter) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    void SetSmooth(bool on) { smooth = on; }

    // The normal at a point of a triangle (engine's coloured meshes), the vertex normals blended by the
    // point's barycentric weights and turned by the body's basis; the face normal elsewhere.
    static btVector3 SmoothedNormal(const btCollisionObject& body, int triangleIndex, const btVector3& point,
                                    const btVector3& faceNormal);

private:
    btDynamicsWorld* world;
    bool smooth;
    const ColUserData& filter;
};

}  // namespace zubo::collision
