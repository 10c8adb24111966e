// The scene world's ray, sweep and overlap queries, answered in its one result object.
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <set>

#include "engine/collision/bullet/col_filter.h"
#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/query_callbacks.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

// Rays, sweeps and overlap tests are answered in one shared result, cleared as each query starts,
// so a caller must read it before asking again. A query made while the world is busy is refused
// and returns the cleared result. Otherwise a callback carrying the query's filter is run by the
// library world, or by the broadphase for the overlap test. HitByRay and SweepTest report a single
// hit with its point, normal and fraction; SweepIntersect and StaticTest collect objects.
constexpr const char* kQueryRefused = "Physics is updating! can not do any query!";
constexpr const char* kNotConvex = "sweep test only support convex shape";

// Identity rotation at both ends makes a sweep a pure translation, with the shape held along its
// own axes.
btTransform Placed(const btVector3& origin) {
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(origin);
    return transform;
}

const btConvexShape* ConvexShapeOf(const ColObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    // The library sweeps convex shapes only. This test is also what makes the cast below valid; a
    // triangle mesh or a compound shape is logged and ends the query with an empty result.
    if (shape == nullptr || !shape->isConvex()) {
        common::LogError("%s", kNotConvex);
        return nullptr;
    }
    return static_cast<const btConvexShape*>(shape);
}

// The overlap test's contacts: every touching body once, as the library's own contact test counts them.
class StaticTestResult final : public btManifoldResult {
public:
    StaticTestResult(const btCollisionObjectWrapper* self, const btCollisionObjectWrapper* other,
                     std::set<const btCollisionObject*>& found)
        : btManifoldResult(self, other), other(other->getCollisionObject()), found(found) {}

    // An algorithm may report several points for one pair, such as the corners of a box on a
    // floor; the set keeps the body once. Depth is not looked at: being reported is enough.
    void addContactPoint(const btVector3&, const btVector3&, btScalar) override { found.insert(other); }

private:
    const btCollisionObject* other;
    std::set<const btCollisionObject*>& found;
};

// Takes each object whose bounds meet the tested box through the filter and then the narrow phase,
// gathering those with a contact. The filter and dispatch info are held by reference and must
// outlive the broadphase test.
class StaticTestCallback final : public btBroadphaseAabbCallback {
public:
    StaticTestCallback(const btCollisionObject& self, const QueryFilter& filter, btCollisionDispatcher& dispatcher,
                       const btDispatcherInfo& info)
        : self(self), filter(filter), dispatcher(dispatcher), info(info) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The filter comes first because it spares rejected objects the far dearer contact test.
        if (!filter.Passes(other))
            return true;
        const btCollisionObjectWrapper selfWrap(nullptr, self.getCollisionShape(), &self, self.getWorldTransform(), -1,
                                                -1);
        const btCollisionObjectWrapper otherWrap(nullptr, other->getCollisionShape(), other, other->getWorldTransform(),
                                                 -1, -1);
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(&selfWrap, &otherWrap, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        // A pair of shapes the dispatcher has no algorithm for counts as not touching.
        if (algorithm == nullptr)
            return true;
        StaticTestResult result(&selfWrap, &otherWrap, found);
        algorithm->processCollision(&selfWrap, &otherWrap, info, &result);
        // Ended by hand and given back for each candidate, so that a crowded test does not use up
        // the dispatcher's pool.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return true;
    }

    std::set<const btCollisionObject*> found;

private:
    const btCollisionObject& self;
    const QueryFilter& filter;
    btCollisionDispatcher& dispatcher;
    const btDispatcherInfo& info;
};

}  // namespace

ColObject* SceneCol::StartObjectQuery(IColObject& source) {
    // Cleared ahead of the checks, so that a refused query cannot show the hit of the one before
    // it.
    result.Clear();
    // The interface may be implemented by another class; such an object gives null here, and the
    // caller returns the empty result.
    auto* object = dynamic_cast<ColObject*>(&source);
    return object != nullptr && !RefusedWhileBusy(kQueryRefused) ? object : nullptr;
}

IColResult& SceneCol::HitByRay(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                               FilterType filter) {
    result.Clear();
    if (RefusedWhileBusy(kQueryRefused))
        return result;
    SetTriangleFilter(colour, filter);
    const btVector3 start = ToPhysics(from);
    const btVector3 end = ToPhysics(to);
    // A ray belongs to no object, so the filter's object is null, where the other queries pass
    // their own.
    RayColorCallback callback(start, end, QueryFilter{nullptr, mask, group, filter});
    world->rayTest(start, end, callback);
    if (callback.hasHit()) {
        // The fraction runs from 0 at the start to 1 at the end: a ray from x 0 to 20 that hits at
        // 5 gives 0.25. Without a hit the result simply stays cleared.
        result.SetHit(FromPhysics(callback.m_hitPointWorld), FromPhysics(callback.m_hitNormalWorld),
                      callback.m_closestHitFraction,
                      HitTriangleColour(callback.m_collisionObject, callback.triangleIndex),
                      ColObject::Of(callback.m_collisionObject));
    }
    return result;
}

IColResult& SceneCol::SweepTest(IColObject& source, const Vector3& from, const Vector3& to, uint16_t mask,
                                uint16_t group, uint32_t colour, FilterType filter) {
    ColObject* object = StartObjectQuery(source);
    // A refused object and an unsuitable shape both end as a null shape, so one test covers the
    // two.
    const btConvexShape* shape = object != nullptr ? ConvexShapeOf(*object) : nullptr;
    if (shape == nullptr)
        return result;
    SetTriangleFilter(colour, filter);
    const btVector3 start = ToPhysics(from);
    const btVector3 end = ToPhysics(to);
    ConvexColorCallback callback(start, end, QueryFilter{object, mask, group, filter});
    world->convexSweepTest(shape, Placed(start), Placed(end), callback, 0);
    // The fraction starts at 1 and drops as hits are found, so a value still at 1 means the way is
    // free.
    if (callback.m_closestHitFraction < btScalar(1.0) && callback.m_hitCollisionObject != nullptr) {
        result.SetHit(FromPhysics(callback.m_hitPointWorld), FromPhysics(callback.m_hitNormalWorld),
                      callback.m_closestHitFraction, callback.colour, ColObject::Of(callback.m_hitCollisionObject));
    }
    return result;
}

IColResult& SceneCol::SweepIntersect(IColObject& source, const Vector3& from, const Vector3& to, uint16_t mask,
                                     uint16_t group, FilterType filter) {
    ColObject* object = StartObjectQuery(source);
    const btConvexShape* shape = object != nullptr ? ConvexShapeOf(*object) : nullptr;
    if (shape == nullptr)
        return result;
    LocalIntersectCallback callback(QueryFilter{object, mask, group, filter});
    world->convexSweepTest(shape, Placed(ToPhysics(from)), Placed(ToPhysics(to)), callback, 0);
    for (ColObject* hit : callback.SortedObjects())
        result.AddObject(hit);
    // The flag follows the objects added, so here it is true exactly when the list has something
    // in it.
    result.SetHitFlag(result.GetObjectCount() > 0);
    return result;
}

IColResult& SceneCol::StaticTest(IColObject& source, uint16_t mask, uint16_t group, FilterType filter) {
    ColObject* object = StartObjectQuery(source);
    // No convex check here, unlike the sweeps: a mesh can be tested too, since the dispatcher
    // picks an algorithm for each pair of shapes.
    if (object == nullptr || object->getCollisionShape() == nullptr)
        return result;
    btVector3 low;
    btVector3 high;
    // Uses the object's present transform, rotation included, where the sweeps place the shape at
    // the points they are given.
    object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
    // Named because the callback keeps a reference to it; a temporary would be gone before the
    // broadphase test runs.
    const QueryFilter candidates{object, mask, group, filter};
    StaticTestCallback callback(*object, candidates, *dispatcher, world->getDispatchInfo());
    broadphase->aabbTest(low, high, callback);
    // The set is ordered by address, so the order of the objects in the result carries no meaning
    // and can differ between runs.
    for (const btCollisionObject* touching : callback.found) {
        if (ColObject* hit = ColObject::Of(touching))
            result.AddObject(hit);
    }
    // Taken from the touching bodies, not from the list: a raw library body with no ColObject
    // behind it sets the flag, yet adds no object, so a hit can come with an object count of 0.
    result.SetHitFlag(!callback.found.empty());
    return result;
}

}  // namespace zubo::collision
