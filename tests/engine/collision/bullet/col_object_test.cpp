// Collision objects in the physics frame: the conversion numpy gives, margins, refused sizes, static and
// dynamic bodies, filters on the broadphase proxy and running ids.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "collision_expectations.inc"
#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/frame_conversion.h"
#include "tests/engine/collision/bullet/scene_world.h"

namespace zubo::collision {
namespace {

using testing::SceneWorld;

// Ordered comparisons with NaN are false, so a plain "size < 0" check would let it through. That
// is why it is tried separately from negative sizes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nine values are read row by row: index 5 lands in row 1, column 2.
math3d::Matrix3 Matrix3Of(const float (&values)[9]) {
    math3d::Matrix3 out;
    for (int i = 0; i < 9; ++i)
        out.m[i / 3][i % 3] = values[i];
    return out;
}

// Flipping z is its own inverse, so positions use the same sign change both ways and can be
// compared exactly. Rotations are checked against the table in each direction separately, with a
// tolerance, so an error that cancels out in a round trip still shows.
TEST(FrameConversion, PositionsFlipZAndRotationsBecomeSTransposedSAsNumpyGives) {
    EXPECT_EQ(ToPhysics(Vector3(1, 2, 3)), btVector3(1, 2, -3));
    EXPECT_EQ(FromPhysics(btVector3(1, 2, -3)), Vector3(1, 2, 3));
    for (const RotationCase& rotation : kRotationCases) {
        const btMatrix3x3 basis = ToPhysics(Matrix3Of(rotation.engine));
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(basis[i / 3][i % 3], rotation.basis[i], 1e-6f);
        const math3d::Matrix3 back = FromPhysics(basis);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(back.m[i / 3][i % 3], rotation.engine[i], 1e-6f);
    }
}

TEST(ColObject, ThePlacementGoesInConvertedAndComesBackAsItWas) {
    IColObject* object = ColSystem::Instance().CreateBox(1, 1, 1, 0);
    auto* body = dynamic_cast<ColObject*>(object);
    object->SetPosition({1, 2, 3});
    // The body holds the physics frame while the interface speaks engine coordinates. Checking
    // both sides proves that the value is converted, not merely stored and handed back.
    EXPECT_EQ(body->getWorldTransform().getOrigin(), btVector3(1, 2, -3));
    EXPECT_EQ(object->GetPosition(), Vector3(1, 2, 3));
    const RotationCase& rotation = kRotationCases[0];
    Matrix transform = Matrix3Of(rotation.engine).ToMatrix4();
    transform.SetTranslation({4, 5, 6});
    // One call replaces position and rotation together, so the position set before must not
    // survive.
    object->SetTransform(transform);
    EXPECT_EQ(object->GetPosition(), Vector3(4, 5, 6));
    const math3d::Matrix3 back = object->GetRotationMatrix();
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(body->getWorldTransform().getBasis()[i / 3][i % 3], rotation.basis[i], 1e-6f);
        EXPECT_NEAR(back.m[i / 3][i % 3], rotation.engine[i], 1e-6f);
    }
    // The bone matrix stays identity although the object has been moved and turned.
    EXPECT_EQ(object->GetBoneMatrix(), Matrix::Identity());
    object->Release();
}

TEST(ColObject, ShapesTakeTheDefaultMarginButSpheresKeepTheirRadius) {
    ColSystem& system = ColSystem::Instance();
    // The expected margins below rest on this default, so a value left changed by another test
    // shows up here first.
    EXPECT_FLOAT_EQ(system.GetDefaultMargin(), 1.0f);
    struct Case {
        const char* name;
        IColObject* object;
        float margin;
    };
    const Vector3 hull[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // A Bullet sphere reports its radius as its margin, so 0.3 comes back instead of the default
    // 1.
    for (const Case& shape :
         {Case{"box", system.CreateBox(1, 1, 1, 0), 1.0f}, Case{"sphere", system.CreateSphere(0.3f, 0), 0.3f},
          Case{"cylinder", system.CreateCylinder(2, 2, 0), 1.0f},
          Case{"hull", system.CreateConvexHull(hull, 4, 0), 1.0f}}) {
        ASSERT_NE(shape.object, nullptr) << shape.name;
        EXPECT_FLOAT_EQ(dynamic_cast<ColObject*>(shape.object)->getCollisionShape()->getMargin(), shape.margin)
            << shape.name;
        shape.object->Release();
    }
    // The box is made after the change, since the default is taken up when a shape is created.
    system.SetDefaultMargin(0.04f);
    IColObject* box = system.CreateBox(1, 1, 1, 0);
    EXPECT_FLOAT_EQ(dynamic_cast<ColObject*>(box)->getCollisionShape()->getMargin(), 0.04f);
    box->Release();
    // The system is shared by the whole process, so the margin is put back for the tests that
    // follow.
    system.SetDefaultMargin(1.0f);
}

// Zero is not treated alike everywhere: a box of 0,0,0 is made, while a cylinder with a zero half
// height or radius is refused. A refusal is a null result, so callers must check before using the
// object.
TEST(ColObject, NegativeZeroAndNotFiniteSizesAreRefused) {
    ColSystem& system = ColSystem::Instance();
    // With a count of 0 the pointer is still valid, so the count alone causes the refusal. With a
    // count of 2 the first point is fine and the second holds the NaN, so more than the first
    // point has to be checked.
    const Vector3 bad[] = {{0, 0, 0}, {kNaN, 0, 0}};
    struct Case {
        const char* name;
        // Creation is delayed until the loop calls it, so each object is made and released within
        // its own turn.
        std::function<IColObject*()> make;
        bool made;
    };
    const Case cases[] = {
        {"box 1,1,1 mass 0", [&] { return system.CreateBox(1, 1, 1, 0); }, true},
        {"box -1,1,1 mass 5", [&] { return system.CreateBox(-1, 1, 1, 5); }, false},
        {"box 0,0,0 mass 1", [&] { return system.CreateBox(0, 0, 0, 1); }, true},
        {"box NaN", [&] { return system.CreateBox(kNaN, 1, 1, 1); }, false},
        {"box mass infinite", [&] { return system.CreateBox(1, 1, 1, kInfinity); }, false},
        {"sphere -0.1", [&] { return system.CreateSphere(-0.1f, 1); }, false},
        {"sphere infinite", [&] { return system.CreateSphere(kInfinity, 1); }, false},
        {"cylinder half height 0", [&] { return system.CreateCylinder(0, 1, 1); }, false},
        {"cylinder radius 0", [&] { return system.CreateCylinder(1, 0, 1); }, false},
        {"capsule -1", [&] { return system.CreateCapsule(-1, 1, 1); }, false},
        {"capsule 0.5, 2", [&] { return system.CreateCapsule(0.5f, 2, 1); }, true},
        {"hull of no points", [&] { return system.CreateConvexHull(bad, 0, 1); }, false},
        {"hull with NaN", [&] { return system.CreateConvexHull(bad, 2, 1); }, false},
        {"mesh object without data", [&] { return system.CreateMeshObject(0, nullptr); }, false},
    };
    for (const Case& c : cases) {
        IColObject* object = c.make();
        EXPECT_EQ(object != nullptr, c.made) << c.name;
        if (object != nullptr)
            object->Release();
    }
}

// Bullet marks a static body by an inverse mass of zero, so a mass of -2 must end up as 0 and not
// as -0.5. A mass of 5 gives 0.2.
TEST(ColObject, AMassOfZeroOrLessMakesAStaticBody) {
    ColSystem& system = ColSystem::Instance();
    for (const auto& [mass, isStatic] : {std::pair{0.0f, true}, std::pair{-2.0f, true}, std::pair{5.0f, false}}) {
        IColObject* object = system.CreateBox(1, 1, 1, mass);
        auto* body = dynamic_cast<ColObject*>(object);
        EXPECT_EQ(body->isStaticObject(), isStatic) << mass;
        EXPECT_FLOAT_EQ(body->getInvMass(), isStatic ? 0.0f : 1.0f / mass);
        // With no motion state, the body's own world transform is the placement Bullet works from.
        EXPECT_EQ(body->getMotionState(), nullptr);
        object->Release();
    }
}

TEST(ColObject, NewObjectsCarryTheDefaultsAndRunningIdsAndTheirProxyTheFilter) {
    ColSystem& system = ColSystem::Instance();
    // The defaults must be set before the spheres are made, because new objects take them at
    // creation.
    system.SetDefaultGroupAndFilter(3, 5, 0x1234);
    IColObject* first = system.CreateSphere(1, 1);
    IColObject* second = system.CreateSphere(1, 1);
    EXPECT_EQ(first->GetGroup(), 3);
    EXPECT_EQ(first->GetMask(), 5);
    // The cast back to 16 bits keeps the difference right when the counter wraps: 0 after 65535
    // still gives 1.
    EXPECT_EQ(uint16_t(dynamic_cast<ColObject*>(second)->GetUserData().id -
                       dynamic_cast<ColObject*>(first)->GetUserData().id),
              1);
    EXPECT_EQ(first->GetType(), 0);
    {
        // The inner scope ends the world while both spheres are still held, so they are released
        // only after it is gone.
        SceneWorld world;
        world.scene.AddObject(first);
        EXPECT_EQ(first->GetScene(), &world.scene);
        // The proxy exists only while the body is in a world, so it is fetched after AddObject and
        // not used after RemoveObject.
        btBroadphaseProxy* proxy = dynamic_cast<ColObject*>(first)->getBroadphaseHandle();
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->m_collisionFilterGroup, 3) << "the object's own filter, whatever the library gave";
        EXPECT_EQ(proxy->m_collisionFilterMask, 5);
        // Changes made while the object is in the world must reach the proxy it already has, since
        // the broadphase filters by the proxy's values.
        first->SetMask(0x70);
        first->SetGroup(0x9);
        EXPECT_EQ(proxy->m_collisionFilterMask, 0x70);
        EXPECT_EQ(proxy->m_collisionFilterGroup, 0x9);
        world.scene.RemoveObject(first);
        EXPECT_EQ(first->GetScene(), nullptr);
    }
    first->Release();
    second->Release();
    // Cleared so that objects made by later tests do not inherit this group and mask.
    system.SetDefaultGroupAndFilter(0, 0, 0);
}

}  // namespace
}  // namespace zubo::collision
