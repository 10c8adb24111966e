// A scene world's ray, sweep and overlap queries: the filter kinds, the triangle colour filter, the
// normals numpy gives, height fields, and plain Bullet queries on the same world under EXCLUDE with mask
// and group 0.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "collision_expectations.inc"
#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/interface/i_col_object.h"
#include "tests/engine/collision/bullet/scene_world.h"
#include "tests/support/recording_log.h"

namespace zubo::collision {
namespace {

using testing::SceneWorld;

// Collects a result's objects into a set, so comparisons ignore the order of the hits and an
// object listed twice counts once. A result without objects gives an empty set.
std::set<IColObject*> ObjectsOf(const IColResult& result) {
    std::set<IColObject*> objects;
    for (int32_t i = 0; i < result.GetObjectCount(); ++i)
        objects.insert(result.GetObject(i));
    return objects;
}

// A mesh object of triangles with one colour each, in the world.
ColMesh* AddMesh(SceneWorld& world, const std::vector<Vector3>& vertices, const std::vector<uint32_t>& colours) {
    auto* mesh = static_cast<ColMesh*>(ColSystem::Instance().CreateColMesh(0));
    std::vector<uint16_t> indices;
    // Every colour starts at 0, and the loop below sets only the first corner of each triangle.
    // That one corner is enough for the whole triangle to report the colour when hit.
    std::vector<uint32_t> vertexColours(vertices.size());
    // Triangles share no corners: triangle t owns vertices 3t to 3t + 2, so triangle 1 takes 3, 4
    // and 5 and its colour goes to vertex 3. Callers must pass three vertices for each colour, or
    // the write runs past the end of vertexColours.
    for (size_t t = 0; t < colours.size(); ++t) {
        for (uint16_t corner = 0; corner < 3; ++corner)
            indices.push_back(uint16_t(t * 3 + corner));
        vertexColours[t * 3] = colours[t];
    }
    mesh->AddTriangles(vertices.data(), vertexColours.data(), indices.data(), uint32_t(vertices.size()),
                       uint32_t(colours.size()), nullptr, 0);
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // a pointer.
    EXPECT_TRUE(mesh->Build());
    world.scene.AddObject(mesh);
    // Drops the creator's reference. The world still holds the mesh, so the returned pointer is
    // good only as long as the SceneWorld is.
    mesh->Release();
    return mesh;
}

// The boxes lie one under the other on the ray's path: near spans y 4 to 6, far y -1 to 1. A ray
// coming down from y 20 meets near first, so a hit on far proves that the filter dropped near.
TEST(SceneQueries, FilterKindsJudgeMasksAndGroups) {
    SceneWorld world;
    ColObject* near = world.AddBox({1, 1, 1}, {0, 5, 0});
    ColObject* far = world.AddBox({1, 1, 1}, {0, 0, 0});
    near->SetMask(0x1);
    near->SetGroup(0x4);
    far->SetMask(0x2);
    far->SetGroup(0x8);
    struct Case {
        const char* name;
        uint16_t mask;
        uint16_t group;
        FilterType filter;
        ColObject* hit;
    };
    // Worked through: exclude with mask 0x1 shares a bit with near's 0x1 but none with far's 0x2,
    // so far is hit. Inequal with 0x7 and 0x4 differs from near's mask but equals its group, which
    // is enough to drop near; far differs in both. Equal with 0x2 and 0x8 matches far exactly.
    const Case cases[] = {
        {"the default arguments hit the closest", 0, 0, FilterType::kExclude, near},
        {"include with mask 0 passes nothing", 0, 0xFFFF, FilterType::kInclude, nullptr},
        {"include by a shared bit", 0x2, 0xFF, FilterType::kInclude, far},
        {"exclude a shared bit", 0x1, 0, FilterType::kExclude, far},
        {"inequal skips an equal group though the mask passes", 0x7, 0x4, FilterType::kInequal, far},
        {"equal takes only an equal mask and group", 0x2, 0x8, FilterType::kEqual, far},
    };
    for (const Case& c : cases) {
        const IColResult& result = world.scene.HitByRay({0, 20, 0}, {0, -20, 0}, 0, c.mask, c.group, c.filter);
        EXPECT_EQ(result.IsHit(), c.hit != nullptr) << c.name;
        // Checked for misses as well: there the expected object is null, so an empty result has to
        // answer null for index 0.
        EXPECT_EQ(result.GetObject(0), c.hit) << c.name;
    }
}

// Each case gets a world of its own, so no triangle of an earlier case can stand in the ray's way.
// Points and normals are compared in the engine's axes without turning z round, which puts the
// conversion to the library's axes and back under test too.
TEST(SceneQueries, RayHitsOnTrianglesAreNumpysPointAndNormal) {
    for (const RayCase& ray : kRayCases) {
        SceneWorld world;
        const std::vector<Vector3> corners = {{ray.triangle[0], ray.triangle[1], ray.triangle[2]},
                                              {ray.triangle[3], ray.triangle[4], ray.triangle[5]},
                                              {ray.triangle[6], ray.triangle[7], ray.triangle[8]}};
        ColMesh* mesh = AddMesh(world, corners, {0x55});
        const IColResult& result = world.scene.HitByRay(
            {ray.from[0], ray.from[1], ray.from[2]}, {ray.to[0], ray.to[1], ray.to[2]}, 0, 0, 0, FilterType::kExclude);
        ASSERT_TRUE(result.IsHit());
        EXPECT_EQ(result.GetObject(0), mesh);
        EXPECT_EQ(result.GetHitColor(), 0x55u);
        const Vector3 point = result.GetHitPoint();
        const Vector3 normal = result.GetHitNormal();
        EXPECT_NEAR(point.x, ray.point[0], 1e-4f);
        EXPECT_NEAR(point.y, ray.point[1], 1e-4f);
        EXPECT_NEAR(point.z, ray.point[2], 1e-4f);
        EXPECT_NEAR(normal.x, ray.normal[0], 1e-4f);
        EXPECT_NEAR(normal.y, ray.normal[1], 1e-4f);
        EXPECT_NEAR(normal.z, ray.normal[2], 1e-4f);
        EXPECT_NEAR(result.GetHitFraction(), 0.5f, 1e-4f) << "the ray runs twice the way to the triangle";
    }
}

TEST(SceneQueries, TheTriangleColourFilterChoosesTrianglesAndStaysSet) {
    SceneWorld world;
    // Two floor triangles over x < 0 and x > 0, coloured 0x10 and 0x02.
    ColMesh* floor =
        AddMesh(world, {{-4, 0, -4}, {-4, 0, 4}, {-0.1f, 0, 0}, {4, 0, -4}, {0.1f, 0, 0}, {4, 0, 4}}, {0x10, 0x02});
    // One filter kind judges the mask, the group and the colour: the mask and group asked for pass it.
    floor->SetMask(0xFFFF);
    floor->SetGroup(0xFFFF);
    // Casts straight down at z = 0. An x of -2 falls inside the left triangle and 2 inside the
    // right one, well clear of the gap between -0.1 and 0.1.
    const auto cast = [&](float x, uint32_t colour, FilterType filter) -> const IColResult& {
        // Include and equal need the floor's own 0xFFFF to pass. For exclude and inequal 0 passes,
        // as it shares no bit with 0xFFFF and differs from it. The mask and group thus let the
        // floor through in every case, and the colour alone decides.
        const uint16_t passing = filter == FilterType::kInclude || filter == FilterType::kEqual ? 0xFFFF : 0;
        return world.scene.HitByRay({x, 5, 0}, {x, -5, 0}, colour, passing, passing, filter);
    };
    struct Case {
        float x;
        uint32_t colour;
        FilterType filter;
        bool hit;
    };
    // For the include cases, 0x12 & 0x02 leaves 0x02, so the right triangle is hit, while 0x02 &
    // 0x10 is 0 and the left one is passed over.
    for (const Case& c : {Case{-2, 0x10, FilterType::kEqual, true}, Case{2, 0x10, FilterType::kEqual, false},
                          Case{-2, 0x10, FilterType::kExclude, false}, Case{2, 0x10, FilterType::kExclude, true},
                          Case{2, 0x12, FilterType::kInclude, true}, Case{-2, 0x02, FilterType::kInclude, false},
                          Case{-2, 0x10, FilterType::kInequal, false}, Case{2, 0x10, FilterType::kInequal, true}}) {
        const IColResult& result = cast(c.x, c.colour, c.filter);
        EXPECT_EQ(result.IsHit(), c.hit) << c.x << " " << c.colour << " " << int(c.filter);
        if (result.IsHit()) {
            EXPECT_EQ(result.GetHitColor(), c.x < 0 ? 0x10u : 0x02u);
            EXPECT_EQ(result.GetObject(0), floor);
        }
    }
    // The last filter holds for other casts against the mesh, here a sweep.
    IColObject* ball = ColSystem::Instance().CreateSphere(0.25f, 1);
    // SweepTest takes the colour after the mask and group, whereas HitByRay takes it before them.
    // All are plain integers, so swapped arguments would still compile.
    EXPECT_TRUE(world.scene.SweepTest(*ball, {2, 5, 0}, {2, -5, 0}, 0, 0, 0x10, FilterType::kInequal).IsHit());
    EXPECT_FALSE(world.scene.SweepTest(*ball, {-2, 5, 0}, {-2, -5, 0}, 0, 0, 0x10, FilterType::kInequal).IsHit());
    // Colour 0 shares no bit with either triangle, so exclude rejects neither and the right one is
    // hit again.
    EXPECT_EQ(world.scene.SweepTest(*ball, {2, 5, 0}, {2, -5, 0}, 0, 0, 0, FilterType::kExclude).GetHitColor(), 0x02u);
    ball->Release();
}

TEST(SceneQueries, SweepsTakeConvexObjectsOnlyAndIntersectionsComeNearestFirst) {
    zubo::testing::EngineWideLog log;
    SceneWorld world;
    ColMesh* mesh = AddMesh(world, {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 0}}, {1});
    // A triangle mesh is not convex. Both kinds of sweep must answer with no hit and log one
    // message each, which makes the two counted below.
    EXPECT_FALSE(world.scene.SweepTest(*mesh, {0, 0, 0}, {0, 1, 0}, 0, 0, 0, FilterType::kExclude).IsHit());
    EXPECT_FALSE(world.scene.SweepIntersect(*mesh, {0, 0, 0}, {0, 1, 0}, 0, 0, FilterType::kExclude).IsHit());
    EXPECT_EQ(log.Count("sweep test only support convex shape"), 2u);

    // The boxes are added at x 9, 3 and 6, out of order on purpose for this check: an answer in
    // order of insertion would fail, and only sorting by distance gives 3, 6, 9. The mesh at y 0
    // is far below the ball's path at y 5 and adds no fourth hit.
    ColObject* third = world.AddBox({0.5f, 0.5f, 0.5f}, {9, 5, 0});
    ColObject* first = world.AddBox({0.5f, 0.5f, 0.5f}, {3, 5, 0});
    ColObject* second = world.AddBox({0.5f, 0.5f, 0.5f}, {6, 5, 0});
    IColObject* ball = ColSystem::Instance().CreateSphere(0.2f, 1);
    const IColResult& all = world.scene.SweepIntersect(*ball, {0, 5, 0}, {12, 5, 0}, 0, 0, FilterType::kExclude);
    ASSERT_TRUE(all.IsHit());
    ASSERT_EQ(all.GetObjectCount(), 3);
    EXPECT_EQ(all.GetObject(0), first);
    EXPECT_EQ(all.GetObject(1), second);
    EXPECT_EQ(all.GetObject(2), third);
    ball->Release();
}

// A random world of boxes and spheres, each meeting the library's default filter.
class PlainBulletAgreement : public ::testing::Test {
protected:
    PlainBulletAgreement() {
        std::mt19937 random(182);
        std::uniform_real_distribution<float> place(-8.0f, 8.0f);
        std::uniform_real_distribution<float> size(0.3f, 1.5f);
        // The default margin belongs to the system's single instance and outlives this fixture, so
        // it is set before the shapes are made and set to 1 once they are done.
        ColSystem::Instance().SetDefaultMargin(0.04f);
        for (int i = 0; i < 40; ++i) {
            const Vector3 at(place(random), place(random), place(random));
            // C++ leaves the order in which the arguments draw their numbers open, so another
            // compiler may build another world from the same seed. The comparisons hold
            // regardless, because both sides query the same bodies.
            IColObject* made = i % 2 == 0 ? ColSystem::Instance().CreateBox(size(random), size(random), size(random), 0)
                                          : ColSystem::Instance().CreateSphere(size(random), 0);
            ColObject* body = world.Add(made, at);
            // The library's query callbacks default to group 1 and a mask of all bits. With mask
            // 0xFFFF and group 1 every body passes them, just as every body passes EXCLUDE with 0
            // and 0.
            body->SetMask(0xFFFF);
            body->SetGroup(1);
        }
        ColSystem::Instance().SetDefaultMargin(1.0f);
        world.scene.Step(0);
    }

    btDiscreteDynamicsWorld& Plain() { return world.scene.GetDynamicsWorld(); }

    SceneWorld world;
    // The constructor has locals of the same names that hide these two, so the probes do not
    // depend on how many numbers building the world used up. Their range of 12 reaches beyond the
    // bodies' 8, which leaves room for misses.
    std::mt19937 random{7};
    std::uniform_real_distribution<float> place{-12.0f, 12.0f};
};

TEST_F(PlainBulletAgreement, HitByRayAnswersAsRayTest) {
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3 from(place(random), place(random), place(random));
        const Vector3 to(place(random), place(random), place(random));
        // The library's world has z reversed: the engine's (1, 2, 3) is (1, 2, -3) there. Points
        // are flipped going in, and the normal is flipped back before it is compared.
        const btVector3 a(from.x, from.y, -from.z);
        const btVector3 b(to.x, to.y, -to.z);
        btCollisionWorld::ClosestRayResultCallback plain(a, b);
        Plain().rayTest(a, b, plain);
        const IColResult& ours = world.scene.HitByRay(from, to, 0, 0, 0, FilterType::kExclude);
        ASSERT_EQ(ours.IsHit(), plain.hasHit()) << i;
        if (!plain.hasHit())
            continue;
        ++hits;
        EXPECT_EQ(ours.GetObject(0), ColObject::Of(plain.m_collisionObject));
        EXPECT_FLOAT_EQ(ours.GetHitFraction(), plain.m_closestHitFraction);
        EXPECT_EQ(ours.GetHitNormal(),
                  Vector3(plain.m_hitNormalWorld.x(), plain.m_hitNormalWorld.y(), -plain.m_hitNormalWorld.z()));
    }
    // Guards against empty agreement: if every ray missed, the loop would pass without comparing a
    // single hit.
    EXPECT_GT(hits, 20);
}

TEST_F(PlainBulletAgreement, SweepTestAnswersAsConvexSweepTest) {
    IColObject* ball = ColSystem::Instance().CreateSphere(0.4f, 1);
    // The plain sweep borrows the ball's own shape, so radius and margin cannot differ between the
    // two answers. The ball itself is never added to the world and cannot be hit.
    const btSphereShape& shape =
        static_cast<const btSphereShape&>(*dynamic_cast<ColObject*>(ball)->getCollisionShape());
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
        const Vector3 from(place(random), place(random), place(random));
        const Vector3 to(place(random), place(random), place(random));
        btTransform a;
        btTransform b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin({from.x, from.y, -from.z});
        b.setOrigin({to.x, to.y, -to.z});
        btCollisionWorld::ClosestConvexResultCallback plain(a.getOrigin(), b.getOrigin());
        // The last argument is the penetration the library allows in a sweep. It shifts the hit
        // fraction, so it has to agree with what SweepTest uses.
        Plain().convexSweepTest(&shape, a, b, plain, 0);
        const IColResult& ours = world.scene.SweepTest(*ball, from, to, 0, 0, 0, FilterType::kExclude);
        ASSERT_EQ(ours.IsHit(), plain.hasHit()) << i;
        if (!plain.hasHit())
            continue;
        ++hits;
        EXPECT_EQ(ours.GetObject(0), ColObject::Of(plain.m_hitCollisionObject));
        EXPECT_FLOAT_EQ(ours.GetHitFraction(), plain.m_closestHitFraction);
    }
    EXPECT_GT(hits, 10);
    ball->Release();
}

// The objects a plain contact test meets, any contact point counted.
struct TouchingCallback final : btCollisionWorld::ContactResultCallback {
    // Runs for each contact point, so one pair can arrive several times; the set keeps it once.
    // The probe may be on either side, hence both are inserted and the test removes the probe
    // afterwards.
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        touching.insert(ColObject::Of(a->getCollisionObject()));
        touching.insert(ColObject::Of(b->getCollisionObject()));
        return 0;
    }
    std::set<IColObject*> touching;
};

TEST_F(PlainBulletAgreement, StaticTestAnswersAsContactTest) {
    int touchingSome = 0;
    for (int i = 0; i < 60; ++i) {
        IColObject* probe = ColSystem::Instance().CreateSphere(2.5f, 0);
        auto* body = dynamic_cast<ColObject*>(probe);
        probe->SetPosition({place(random), place(random), place(random)});
        TouchingCallback plain;
        Plain().contactTest(body, plain);
        // The callback records the probe along with what it touches, while StaticTest is expected
        // to list only the others.
        plain.touching.erase(body);
        const IColResult& ours = world.scene.StaticTest(*probe, 0, 0, FilterType::kExclude);
        EXPECT_EQ(ObjectsOf(ours), plain.touching) << i;
        EXPECT_EQ(ours.IsHit(), !plain.touching.empty());
        touchingSome += plain.touching.empty() ? 0 : 1;
        probe->Release();
    }
    EXPECT_GT(touchingSome, 10);
}

TEST(SceneQueries, AHeightFieldCollidesOverItsHolesAndRefusesWhatIsNotWhole) {
    // 3 x 3 samples of height 2, one a hole: the field is centred on its position.
    const float heights[9] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
    // Index 4 is row 1, column 1, the middle sample, and the ray below goes down through that very
    // spot.
    const uint8_t holes[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    ColTerrainDesc desc;
    desc.width = 3;
    desc.length = 3;
    desc.heights = heights;
    desc.minHeight = 0;
    desc.maxHeight = 4;
    desc.holes = holes;
    desc.position[0] = 10;
    desc.position[1] = 0;
    desc.position[2] = 5;
    IColObject* field = ColSystem::Instance().CreateColTerrain(desc);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(dynamic_cast<ColObject*>(field)->isStaticObject());
    SceneWorld world;
    world.scene.AddObject(field);
    // Heights run 0 .. 4 about the middle: the field's surface lies at 2 - 2 = 0 above its position.
    const IColResult& over = world.scene.HitByRay({10, 5, 5}, {10, -5, 5}, 0, 0, 0, FilterType::kExclude);
    ASSERT_TRUE(over.IsHit()) << "over the hole too";
    EXPECT_NEAR(over.GetHitPoint().y, 0.0f, 1e-4f);
    EXPECT_EQ(field->GetPosition(), Vector3(10, 0, 5));
    field->Release();

    float bad[9] = {2, 2, 2, 2, NAN, 2, 2, 2, 2};
    // Three refusals: a single column, one NaN among good samples, and no samples. The casts give
    // all the pairs the same type, which the list needs.
    for (const auto& [width, samples] : {std::pair{1, heights}, std::pair{3, static_cast<const float*>(bad)},
                                         std::pair{3, static_cast<const float*>(nullptr)}}) {
        // Starts from the description accepted above, so only the changed field can cause the
        // refusal.
        ColTerrainDesc refused = desc;
        refused.width = width;
        refused.heights = samples;
        EXPECT_EQ(ColSystem::Instance().CreateColTerrain(refused), nullptr) << width;
    }
}

}  // namespace
}  // namespace zubo::collision
