#include "engine/world/anim/bone_collider.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/engine/world/anim/ik_cases.h"

namespace zubo::world::testing {
namespace {

Matrix MatrixOf(const float (&values)[16]) {
    Matrix m;
    std::memcpy(m.Data(), values, sizeof(values));
    return m;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_LT((actual - expected).Length(), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Spheres and capsules on random bones, offsets and model placements, in both modes: each point
// goes where numpy's closest point on the segment or sphere puts it.
TEST(BoneColliderTest, PushMatchesNumpyClosestPoints) {
    int moved = 0;
    for (const ColliderCase& c : kColliderCases) {
        // The collider's bone is the second of the tables.
        const std::vector<Matrix> bones = {Matrix(), MatrixOf(c.bone)};
        const std::vector<Matrix> offsets = {Matrix(), MatrixOf(c.offset)};
        const Matrix world = MatrixOf(c.world);
        const BoneCollider collider({c.centre[0], c.centre[1], c.centre[2]}, c.radius, c.height, c.axis, c.mode, &bones,
                                    &offsets, &world, 1);
        const Vector3 start(c.point[0], c.point[1], c.point[2]);
        Vector3 p = start;
        collider.Push(p, c.pointRadius, c.scale);
        ExpectNear(p, {c.expected[0], c.expected[1], c.expected[2]}, 1e-4f, c.mode == 0 ? "out" : "in");
        moved += p == start ? 0 : 1;
    }
    // The table moves some points and leaves others.
    EXPECT_GT(moved, 8);
    EXPECT_LT(moved, static_cast<int>(std::size(kColliderCases)));
}

// The sphere of radius 1 at the origin, the capsule of height 4 and radius 1 along y, and points
// on the centre line.
TEST(BoneColliderTest, SphereAndCapsuleCases) {
    const std::vector<Matrix> identity = {Matrix()};
    const Matrix world;
    struct Case {
        const char* name;
        float height;
        int32_t axis;
        int32_t mode;
        Vector3 point;
        float scale;
        Vector3 expected;
    };
    const Case cases[] = {
        {"sphere out", 0.0f, 1, 0, {0.5f, 0, 0}, 1.0f, {1, 0, 0}},
        {"sphere in", 0.0f, 1, 1, {0.5f, 0, 0}, 1.0f, {0.5f, 0, 0}},
        {"sphere in from outside", 0.0f, 1, 1, {0, 0, 3}, 1.0f, {0, 0, 1}},
        {"sphere scaled", 0.0f, 1, 0, {0.5f, 0, 0}, -2.0f, {2, 0, 0}},
        {"sphere centre stays", 0.0f, 1, 0, {0, 0, 0}, 1.0f, {0, 0, 0}},
        {"capsule side", 4.0f, 1, 0, {0.5f, 0.9f, 0}, 1.0f, {1, 0.9f, 0}},
        {"capsule past the end", 4.0f, 1, 0, {0, 2.5f, 0}, 1.0f, {0, 2.5f, 0}},
        {"capsule cap", 4.0f, 1, 0, {0, 1.5f, 0}, 1.0f, {0, 2, 0}},
        {"capsule held in", 4.0f, 1, 1, {0, 2.5f, 0}, 1.0f, {0, 2, 0}},
        {"capsule centre line stays", 4.0f, 1, 0, {0, 0.3f, 0}, 1.0f, {0, 0.3f, 0}},
        {"capsule along x", 4.0f, 0, 0, {0.9f, 0.5f, 0}, 1.0f, {0.9f, 1, 0}},
        {"too short for a capsule", 2.0f, 1, 0, {0, 0.5f, 0}, 1.0f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const BoneCollider collider({0, 0, 0}, 1.0f, c.height, c.axis, c.mode, &identity, &identity, &world, 0);
        Vector3 p = c.point;
        collider.Push(p, 0.0f, c.scale);
        ExpectNear(p, c.expected, 1e-5f, c.name);
    }
    // A point of radius 0.5 is kept 1.5 from the centre.
    const BoneCollider sphere({0, 0, 0}, 1.0f, 0.0f, 1, 0, &identity, &identity, &world, 0);
    Vector3 p(0, 1.2f, 0);
    sphere.Push(p, 0.5f, 1.0f);
    ExpectNear(p, {0, 1.5f, 0}, 1e-5f, "point radius");
}

// A bone outside the tables, or no tables, leaves the point where it is.
TEST(BoneColliderTest, BonesOutsideTheTablesLeaveThePoint) {
    const std::vector<Matrix> one = {Matrix()};
    const std::vector<Matrix> none;
    const Matrix world;
    const BoneCollider colliders[] = {
        {{0, 0, 0}, 1.0f, 0.0f, 1, 0, &one, &one, &world, 1},  {{0, 0, 0}, 1.0f, 0.0f, 1, 0, &one, &one, &world, -1},
        {{0, 0, 0}, 1.0f, 0.0f, 1, 0, &one, &none, &world, 0}, {{0, 0, 0}, 1.0f, 0.0f, 1, 0, nullptr, &one, &world, 0},
        {{0, 0, 0}, 1.0f, 0.0f, 1, 0, &one, &one, nullptr, 0},
    };
    for (const BoneCollider& collider : colliders) {
        Vector3 p(0.5f, 0, 0);
        collider.Push(p, 0.0f, 1.0f);
        EXPECT_EQ(p, Vector3(0.5f, 0, 0));
    }
}

}  // namespace
}  // namespace zubo::world::testing
