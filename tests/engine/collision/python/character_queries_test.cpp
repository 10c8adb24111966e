// The character's contact, pair and sweep tests against the library's own contactTest, contactPairTest and
// convexSweepTest on the same world, at scattered places around a floor, a box and a ball.
#include <Python.h>
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <random>

#include "engine/collision/bullet/character_controller.h"
#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/python/character.h"
#include "tests/engine/collision/bullet/scene_world.h"

namespace zubo::collision {
namespace {

using testing::SceneWorld;

// The last contact of a pair, as the library's callback sees it.
struct LastContact final : btCollisionWorld::ContactResultCallback {
    // Each further contact point overwrites the one before, so the last one stays. staticPairTest
    // must therefore keep the same point when a pair touches at several.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        hit = true;
        position = point.getPositionWorldOnB();
        normal = point.m_normalWorldOnB;
        return 1;
    }
    bool hit = false;
    btVector3 position{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

// Whether any object other than the ghost touches it.
struct AnyContact final : btCollisionWorld::ContactResultCallback {
    explicit AnyContact(const btCollisionObject* ghost) : ghost(ghost) {}
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        // One side of a contact is normally the ghost, so the other side makes this true; only a
        // contact of the ghost with itself leaves it unchanged. Once set, hit stays set.
        hit = hit || first->getCollisionObject() != ghost || second->getCollisionObject() != ghost;
        return 1;
    }
    const btCollisionObject* ghost;
    bool hit = false;
};

// The floor's top is at y 0, the box stands on it from x 2 to 4 and up to y 2, and the ball hangs
// just above it, its lowest point at y 0.2.
class CharacterQueries : public ::testing::Test {
protected:
    void SetUp() override {
        // The interpreter is shared by the whole process: it is started before the character is
        // made, only if no earlier test did so, and left running.
        if (!Py_IsInitialized())
            Py_Initialize();
        for (ColObject* solid : {world.AddBox({20, 1, 20}, {0, -1, 0}), world.AddBox({1, 1, 1}, {3, 1, 0}),
                                 world.Add(ColSystem::Instance().CreateSphere(0.8f, 0.0f), {-3, 1, 2})}) {
            // The library wants both directions to share a bit. The sweeps' group 32 and mask 3
            // pass: 32 & 0xFFFF is 32, and the body's group 1 & 3 is 1.
            solid->SetGroup(1);
            solid->SetMask(0xFFFF);
            solids.push_back(solid);
        }
        character = new Character(0.3f, 1.0f, 0.35f, 0);
        world.scene.AddCharacter(character);
    }
    void TearDown() override {
        // The character leaves the world before its reference is dropped, because the world is
        // destroyed only after TearDown. It is reference counted, so DecRef takes the place of
        // delete.
        world.scene.RemoveCharacter(character);
        character->DecRef();
    }

    SceneWorld world;
    std::vector<ColObject*> solids;
    Character* character = nullptr;
    std::mt19937 random{185};
};

TEST_F(CharacterQueries, ContactTestsAgreeWithTheLibrarys) {
    btDiscreteDynamicsWorld& dynamics = world.scene.GetDynamicsWorld();
    std::uniform_real_distribution<float> across(-4.5f, 4.5f);
    std::uniform_real_distribution<float> up(-0.5f, 2.5f);
    int touching = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3 at(across(random), up(random), across(random));
        character->setPosition(at);
        // Nothing steps the world in this loop, so the ghost's box in the broadphase has to be
        // brought up to its new place by hand.
        dynamics.updateSingleAabb(&character->GetGhost());
        AnyContact any(&character->GetGhost());
        // The same group and mask that staticTest is given below; the callback's defaults would
        // ask a different question.
        any.m_collisionFilterGroup = 1;
        any.m_collisionFilterMask = 0xFFFF;
        dynamics.contactTest(&character->GetGhost(), any);
        EXPECT_EQ(character->staticTest(1, 0xFFFF), any.hit) << at.x << " " << at.y << " " << at.z;
        touching += any.hit ? 1 : 0;
        for (ColObject* solid : solids) {
            // A fresh callback for each pair, or a hit on the floor would carry over to the box
            // and the ball.
            LastContact plain;
            plain.m_collisionFilterGroup = 1;
            plain.m_collisionFilterMask = 0xFFFF;
            dynamics.contactPairTest(&character->GetGhost(), solid, plain);
            const Character::PairContact ours = character->staticPairTest(*solid, 1, 0xFFFF);
            ASSERT_EQ(ours.hit, plain.hit);
            if (!plain.hit)
                continue;
            // The library's values are brought into the engine's axes and then compared exactly,
            // without tolerance, so staticPairTest has to arrive at the very same numbers.
            const Vector3 point = FromPhysics(plain.position);
            const Vector3 normal = FromPhysics(plain.normal);
            EXPECT_EQ(ours.point.x, point.x);
            EXPECT_EQ(ours.point.y, point.y);
            EXPECT_EQ(ours.point.z, point.z);
            EXPECT_EQ(ours.normal.x, normal.x);
            EXPECT_EQ(ours.normal.y, normal.y);
            EXPECT_EQ(ours.normal.z, normal.z);
        }
    }
    // Bounded on both sides, so that the places include plenty of touching and plenty of free
    // ones; an answer that never changes could not pass.
    EXPECT_GT(touching, 20);
    EXPECT_LT(touching, 180);
    // A mask that sees nothing finds nothing.
    character->setPosition({0, 0, 0});
    // The solids' group 1 & 0 is 0, so all are filtered out wherever the character stands.
    EXPECT_FALSE(character->staticTest(1, 0));
}

TEST_F(CharacterQueries, SweepsAgreeWithTheLibrarys) {
    btDiscreteDynamicsWorld& dynamics = world.scene.GetDynamicsWorld();
    std::uniform_real_distribution<float> across(-5.0f, 5.0f);
    std::uniform_real_distribution<float> high(1.5f, 4.0f);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3 start(across(random), high(random), across(random));
        // Always downward, by 2.25 to 6. From a start at y 4 the shortest fall ends at 1.75, so
        // some sweeps can end without reaching the floor.
        const Vector3 motion(across(random), -high(random) * 1.5f, across(random));
        const Character::SweepResult ours = character->sweepTest(start, motion);
        btTransform from;
        btTransform to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(ToPhysics(start));
        // The motion is a displacement, not an end point, so the library gets start plus motion.
        to.setOrigin(ToPhysics(start + motion));
        btCollisionWorld::ClosestConvexResultCallback plain(from.getOrigin(), to.getOrigin());
        // sweepTest takes no filter arguments, so the plain callback has to repeat the group and
        // mask it applies itself.
        plain.m_collisionFilterGroup = 32;
        plain.m_collisionFilterMask = 3;
        dynamics.convexSweepTest(&character->GetShape(), from, to, plain,
                                 dynamics.getDispatchInfo().m_allowedCcdPenetration);
        ASSERT_EQ(ours.hit, plain.hasHit());
        // After a miss the library's callback has no hit point or normal to compare.
        if (!ours.hit)
            continue;
        ++hits;
        EXPECT_EQ(ours.fraction, plain.m_closestHitFraction);
        const Vector3 point = FromPhysics(plain.m_hitPointWorld);
        const Vector3 normal = FromPhysics(plain.m_hitNormalWorld);
        EXPECT_EQ(ours.point.x, point.x);
        EXPECT_EQ(ours.point.z, point.z);
        EXPECT_EQ(ours.normal.y, normal.y);
        EXPECT_EQ(ours.normal.z, normal.z);
    }
    // More than half of the 200 sweeps must hit, so the comparisons above really run.
    EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace zubo::collision
