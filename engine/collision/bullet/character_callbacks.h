#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <set>

#include "engine/math3d/vector3.h"

namespace zubo::collision {

// The closest sweep hit that is not the character's own ghost, nor an object without contact
// response, nor a triangle the colour filter drops. Group and mask come from the ghost's proxy
// before each sweep.
class CharacterSweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    explicit CharacterSweepCallback(const btCollisionObject* me);
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

private:
    const btCollisionObject* me;
};

// The last contact of a pair test, in the engine frame.
class CharacterContactPairResultCallback final : public btCollisionWorld::ContactResultCallback {
public:
    CharacterContactPairResultCallback(int group, int mask);
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int part0, int index0,
                             const btCollisionObjectWrapper* second, int part1, int index1) override;

    Vector3 contactPoint{0.0f, 0.0f, 0.0f};
    Vector3 contactNormal{0.0f, 0.0f, 0.0f};
    bool hit = false;
};

// The distinct objects a contact test reports.
class CharacterContactResultCallback final : public btCollisionWorld::ContactResultCallback {
public:
    CharacterContactResultCallback(int group, int mask);
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int part0, int index0,
                             const btCollisionObjectWrapper* second, int part1, int index1) override;

    std::set<const btCollisionObject*> objects;
};

// Only whether a pair's algorithm produced any contact point, whatever its depth; keeps no manifold.
class CharacterContactManifoldResult final : public btManifoldResult {
public:
    CharacterContactManifoldResult(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second)
        : btManifoldResult(first, second) {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override { hit = true; }

    bool hit = false;
};

}  // namespace zubo::collision
