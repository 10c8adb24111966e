/*
 * Finds the ground under a wheel with one ray through the dynamics world. castRay hands the world
 * a callback that drops unwanted bodies at the broadphase, filters triangles and keeps the nearest
 * accepted hit with its world-space point, normal and triangle index. After the cast, a hit on a
 * tree mesh can trade its flat face normal for one blended from the vertex normals, so the ground
 * direction turns gradually across triangle edges.
 */
#include "engine/collision/bullet/vehicle_raycaster.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/col_user_data.h"
#include "engine/collision/bullet/mesh_data.h"
#include "engine/collision/bullet/query_callbacks.h"

namespace zubo::collision {
namespace {

// The library's shape type of bounding-volume tree triangle meshes.
constexpr int kTreeMeshShape = 21;

}  // namespace

bool VehicleRayResultCallback::needsCollision(btBroadphaseProxy* proxy) const {
    // The library's group and mask test; ragdoll parts carry no ground.
    const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* data = body != nullptr ? static_cast<const ColUserData*>(body->getUserPointer()) : nullptr;
    if (data != nullptr && data->type == ColUserData::kRagdollPartType)
        return false;
    return RayResultCallback::needsCollision(proxy);
}

// A filtered triangle returns the fraction unchanged, so the ray keeps its length and can still
// hit what lies behind. An accepted hit shortens the ray to its own fraction, which rules out
// farther candidates.
btScalar VehicleRayResultCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    if (TriangleFiltered(result.m_collisionObject, result.m_localShapeInfo))
        return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hitNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                   : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (result.m_localShapeInfo != nullptr) {
        shapePart = result.m_localShapeInfo->m_shapePart;
        triangleIndex = result.m_localShapeInfo->m_triangleIndex;
    }
    hitPoint.setInterpolate3(rayFrom, rayTo, result.m_hitFraction);
    return result.m_hitFraction;
}

btVector3 SmoothVehicleRaycaster::SmoothedNormal(const btCollisionObject& body, int triangleIndex,
                                                 const btVector3& point, const btVector3& faceNormal) {
    const ColObject* object = ColObject::Of(&body);
    const MeshData* mesh = object != nullptr ? object->GetTriangleData() : nullptr;
    if (mesh == nullptr || triangleIndex < 0 || uint32_t(triangleIndex) >= mesh->GetTriangleCount() ||
        mesh->GetVertexNormals().size() != mesh->GetVertexCount())
        return faceNormal;
    const int32_t* corners = mesh->GetTriangle(uint32_t(triangleIndex));
    const btVector3& a = mesh->GetVertex(uint32_t(corners[0]));
    const btVector3& b = mesh->GetVertex(uint32_t(corners[1]));
    const btVector3& c = mesh->GetVertex(uint32_t(corners[2]));
    // The vertices are in the body's own space, so the world point must be brought there before it
    // is compared with them.
    const btVector3 local = body.getWorldTransform().invXform(point);
    const btScalar area = (c - a).cross(b - a).length2();
    // A degenerate triangle has no weights: its face normal stands.
    if (!(area > 0))
        return faceNormal;
    // Each weight is the area of the triangle opposite its corner over the whole area; the lengths
    // are squared, hence the root. With a (0,0,0), b (1,0,0), c (0,0,1) and the point
    // (0.25,0,0.25), the weights are 0.5, 0.25 and 0.25.
    const btScalar weightA = btSqrt((c - b).cross(local - b).length2() / area);
    const btScalar weightB = btSqrt((local - c).cross(c - a).length2() / area);
    const btScalar weightC = btScalar(1) - weightA - weightB;
    const std::vector<btVector3>& normals = mesh->GetVertexNormals();
    const btVector3 blended = normals[size_t(corners[0])] * weightA + normals[size_t(corners[1])] * weightB +
                              normals[size_t(corners[2])] * weightC;
    return body.getWorldTransform().getBasis() * blended;
}

void* SmoothVehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    VehicleRayResultCallback callback(from, to);
    // Read through the reference at each cast, so a changed group or mask counts from the next
    // ray; the user data must outlive the caster.
    callback.m_collisionFilterGroup = filter.group;
    callback.m_collisionFilterMask = filter.mask;
    world->rayTest(from, to, callback);
    if (!callback.hasHit())
        return nullptr;
    const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
    if (body == nullptr || !body->hasContactResponse())
        return nullptr;
    result.m_hitPointInWorld = callback.hitPoint;
    result.m_hitNormalInWorld = callback.hitNormal;
    // Only this shape type gives an index that names a triangle of the mesh data.
    if (smooth && body->getCollisionShape()->getShapeType() == kTreeMeshShape)
        result.m_hitNormalInWorld =
            SmoothedNormal(*body, callback.triangleIndex, callback.hitPoint, callback.hitNormal);
    // A blend of unit normals that differ is shorter than one, so the length is restored here.
    result.m_hitNormalInWorld.normalize();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

}  // namespace zubo::collision
