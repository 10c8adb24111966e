/*
 * Filters and collects what Bullet reports during the character's sweeps and contact tests. Each
 * callback carries its own filter group and mask and keeps its result in members that the caller
 * reads after the test.
 */
#include "engine/collision/bullet/character_callbacks.h"

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/query_callbacks.h"

namespace zubo::collision {

// The base class only stores the two points, so zeros do not affect which hit is closest.
CharacterSweepCallback::CharacterSweepCallback(const btCollisionObject* me)
    : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), me(me) {}

btScalar CharacterSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
    // Returning without calling the base class leaves the closest hit untouched, so the sweep
    // passes through these objects.
    if (result.m_hitCollisionObject == me || !result.m_hitCollisionObject->hasContactResponse())
        return btScalar(1.0);
    // A dropped triangle leaves the closest hit as it is.
    if (TriangleFiltered(result.m_hitCollisionObject, result.m_localShapeInfo))
        return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

CharacterContactPairResultCallback::CharacterContactPairResultCallback(int group, int mask) {
    m_collisionFilterGroup = group;
    m_collisionFilterMask = mask;
}

btScalar CharacterContactPairResultCallback::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*,
                                                             int, int, const btCollisionObjectWrapper*, int, int) {
    // Each report overwrites the one before it.
    contactPoint = FromPhysics(point.getPositionWorldOnB());
    contactNormal = FromPhysics(point.m_normalWorldOnB);
    hit = true;
    return btScalar(1.0);
}

CharacterContactResultCallback::CharacterContactResultCallback(int group, int mask) {
    m_collisionFilterGroup = group;
    m_collisionFilterMask = mask;
}

btScalar CharacterContactResultCallback::addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int,
                                                         int, const btCollisionObjectWrapper* second, int, int) {
    // Both sides are stored, so the set also contains the tested object itself.
    objects.insert(first->getCollisionObject());
    objects.insert(second->getCollisionObject());
    return btScalar(1.0);
}

}  // namespace zubo::collision
