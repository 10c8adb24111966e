#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/collision/interface/i_scene_col.h"

namespace zubo::collision {

class ColObject;

// Which bodies a query considers: not the querying object, only bodies with user data, no ragdoll parts,
// and only masks and groups the filter passes. The library's own group and mask test is not applied.
struct QueryFilter {
    const btCollisionObject* self = nullptr;
    uint16_t mask = 0;
    uint16_t group = 0;
    FilterType type = FilterType::kExclude;

    bool Passes(const btCollisionObject* candidate) const;
};

// Whether the triangle colour filter drops the hit triangle; only mesh objects' triangles are filtered.
bool TriangleFiltered(const btCollisionObject* body, const btCollisionWorld::LocalShapeInfo* shapeInfo);
// The hit triangle's colour on a mesh object, 0 on any other body.
uint32_t HitTriangleColour(const btCollisionObject* body, int32_t triangleIndex);

// The closest ray hit that passes both filters, with its triangle.
class RayColorCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayColorCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter);
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    int32_t triangleIndex = -1;

private:
    QueryFilter filter;
};

// The closest sweep hit that passes both filters, with its colour: the triangle's on a mesh object, the
// object's mask on another body that reports triangles, 0 otherwise.
class ConvexColorCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    ConvexColorCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter);
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

    uint32_t colour = 0;

private:
    QueryFilter filter;
};

// Every sweep hit that passes the object filter, nearest first once sorted; the sweep runs the whole way.
class LocalIntersectCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit LocalIntersectCallback(const QueryFilter& filter) : filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;
    // The hit objects in ascending order of their fraction, one entry a reported hit.
    std::vector<ColObject*> SortedObjects();

private:
    QueryFilter filter;
    std::vector<std::pair<btScalar, ColObject*>> hits;
};

}  // namespace zubo::collision
