/*
 * Filters and collects the hits of Bullet's ray and sweep queries. Bullet first asks
 * needsCollision, which tests the body through QueryFilter, then reports hits to addSingleResult.
 * The ray and closest-sweep callbacks also test the hit triangle's colour there, while
 * LocalIntersectCallback keeps hits regardless of colour.
 */
#include "engine/collision/bullet/query_callbacks.h"

#include <algorithm>

#include "engine/collision/bullet/col_filter.h"
#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/mesh_data.h"

namespace zubo::collision {
namespace {

const btCollisionObject* ClientOf(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

}  // namespace

// The user pointer is read as ColUserData, so bodies in a queried world must carry that or null.
// Mask and group are tested separately, and a rejection by either is enough to leave the body out.
bool QueryFilter::Passes(const btCollisionObject* candidate) const {
    if (candidate == nullptr || candidate == self)
        return false;
    const auto* data = static_cast<const ColUserData*>(candidate->getUserPointer());
    if (data == nullptr || data->type == ColUserData::kRagdollPartType)
        return false;
    return !FilterRejects(data->mask, mask, type) && !FilterRejects(data->group, group, type);
}

// A hit without shape info names no triangle and is never dropped.
bool TriangleFiltered(const btCollisionObject* body, const btCollisionWorld::LocalShapeInfo* shapeInfo) {
    if (shapeInfo == nullptr)
        return false;
    const ColObject* object = ColObject::Of(body);
    const MeshData* triangles = object != nullptr ? object->GetTriangleData() : nullptr;
    return triangles != nullptr &&
           TriangleFilterRejects(triangles->GetTriangleColour(uint32_t(shapeInfo->m_triangleIndex)));
}

// A negative index, such as the -1 RayColorCallback keeps for a hit without a triangle, answers 0
// without reaching the out-of-range warning.
uint32_t HitTriangleColour(const btCollisionObject* body, int32_t triangleIndex) {
    const ColObject* object = ColObject::Of(body);
    const MeshData* triangles = object != nullptr ? object->GetTriangleData() : nullptr;
    return triangles != nullptr && triangleIndex >= 0 ? triangles->GetTriangleColour(uint32_t(triangleIndex)) : 0;
}

RayColorCallback::RayColorCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
    : ClosestRayResultCallback(from, to), filter(filter) {}

bool RayColorCallback::needsCollision(btBroadphaseProxy* proxy) const { return filter.Passes(ClientOf(proxy)); }

btScalar RayColorCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    // A dropped triangle leaves the closest hit as it is.
    if (TriangleFiltered(result.m_collisionObject, result.m_localShapeInfo))
        return m_closestHitFraction;
    // Overwritten on every accepted hit, so a nearer hit on a body without triangles puts back -1
    // instead of keeping the index of a farther mesh.
    triangleIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

ConvexColorCallback::ConvexColorCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
    : ClosestConvexResultCallback(from, to), filter(filter) {}

bool ConvexColorCallback::needsCollision(btBroadphaseProxy* proxy) const { return filter.Passes(ClientOf(proxy)); }

btScalar ConvexColorCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
    // Answering the unchanged fraction keeps the sweep's reach, so bodies behind the dropped
    // triangle can still be hit.
    if (TriangleFiltered(result.m_hitCollisionObject, result.m_localShapeInfo))
        return m_closestHitFraction;
    if (result.m_localShapeInfo != nullptr) {
        const ColObject* object = ColObject::Of(result.m_hitCollisionObject);
        if (object != nullptr && object->GetTriangleData() != nullptr)
            colour = HitTriangleColour(result.m_hitCollisionObject, result.m_localShapeInfo->m_triangleIndex);
        else if (object != nullptr)
            colour = object->GetMask();
    }
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

bool LocalIntersectCallback::needsCollision(btBroadphaseProxy* proxy) const { return filter.Passes(ClientOf(proxy)); }

// Does not lower m_closestHitFraction, so a near hit does not cut off farther ones. A hit whose
// body has no ColObject is skipped.
btScalar LocalIntersectCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) {
    if (ColObject* object = ColObject::Of(result.m_hitCollisionObject))
        hits.emplace_back(result.m_hitFraction, object);
    return m_closestHitFraction;
}

// The stable sort keeps equal fractions in the order they were reported: A at 0.7, B at 0.2 and C
// at 0.7 give B, A, C. An object hit more than once appears more than once.
std::vector<ColObject*> LocalIntersectCallback::SortedObjects() {
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ColObject*> objects;
    objects.reserve(hits.size());
    for (const auto& [fraction, object] : hits)
        objects.push_back(object);
    return objects;
}

}  // namespace zubo::collision
