#include "engine/math3d/frustum.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math3d/plane.h"

namespace zubo::math3d {
namespace {

// A left-handed perspective projection (row vectors) whose view-space z from zn to zf maps to
// -1..1, the depth range of the frustum's cube.
Matrix PerspectiveLH(float fovY, float aspect, float zn, float zf) {
    const float h = 1.0f / std::tan(fovY / 2);
    const float w = h / aspect;
    return Matrix(w, 0, 0, 0, 0, h, 0, 0, 0, 0, (zf + zn) / (zf - zn), 1, 0, 0, -2 * zf * zn / (zf - zn), 0);
}

TEST(PlaneTest, ThroughThreePoints) {
    Plane plane;
    ASSERT_TRUE(plane.SetFromPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2}));
    EXPECT_EQ(plane.normal, Vector3(0, 0, 1));
    EXPECT_EQ(plane.d, 2.0f);
    EXPECT_EQ(plane.SignedDistance({5, 5, 5}), 3.0f);
    EXPECT_EQ(plane.SignedDistance({0, 0, 2}), 0.0f);
    // Nearly collinear points leave the plane as it was, whatever the scale.
    for (float scale : {1e-3f, 1.0f, 1e4f}) {
        Plane kept = plane;
        EXPECT_FALSE(
            kept.SetFromPoints(Vector3(0, 0, 0) * scale, Vector3(1, 0, 0) * scale, Vector3(2, 0.00001f, 0) * scale));
        EXPECT_EQ(kept.normal, plane.normal);
        EXPECT_EQ(kept.d, plane.d);
        EXPECT_FALSE(kept.SetFromPoints(Vector3(1, 1, 1) * scale, Vector3(1, 1, 1) * scale, Vector3(0, 1, 0) * scale));
        // A thin but real triangle is accepted.
        EXPECT_TRUE(
            kept.SetFromPoints(Vector3(0, 0, 0) * scale, Vector3(1, 0, 0) * scale, Vector3(2, 0.01f, 0) * scale));
    }
}

TEST(FrustumTest, IdentityMatricesGiveTheUnitCube) {
    Frustum frustum;
    ASSERT_TRUE(frustum.BuildFromMatrices(Matrix(), Matrix()));
    EXPECT_EQ(frustum.corners[0], Vector3(-1, -1, -1));
    EXPECT_EQ(frustum.corners[5], Vector3(1, -1, 1));
    EXPECT_EQ(frustum.corners[7], Vector3(1, 1, 1));
    const Vector3 normals[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(frustum.planes[i].normal, normals[i]) << i;
        EXPECT_EQ(frustum.planes[i].SignedDistance({0, 0, 0}), 1.0f) << i;
    }

    EXPECT_TRUE(frustum.CullsSphere({0, 0, 5}, 1));
    EXPECT_FALSE(frustum.CullsSphere({0, 0, 0}, 0.5f));
    bool inside = false;
    EXPECT_TRUE(frustum.TestSphere({0, 0, 5}, 1, &inside));
    EXPECT_FALSE(frustum.TestSphere({0, 0, 0}, 0.5f, &inside));
    EXPECT_TRUE(inside);
    EXPECT_FALSE(frustum.TestSphere({0, 0, 0}, 2, &inside));
    EXPECT_FALSE(inside);
    EXPECT_FALSE(frustum.TestSphere({0, 0, 0}, 2, nullptr));
    // A culled sphere leaves fullyInside unwritten.
    inside = true;
    EXPECT_TRUE(frustum.TestSphere({0, 0, -5}, 1, &inside));
    EXPECT_TRUE(inside);
    // Touching from outside is kept.
    EXPECT_FALSE(frustum.CullsSphere({0, 0, 2}, 1));
}

TEST(FrustumTest, BoxCulling) {
    Frustum frustum;
    ASSERT_TRUE(frustum.BuildFromMatrices(Matrix(), Matrix()));
    struct Case {
        Vector3 center, half;
        bool culled, exactCulled;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, false},
        {{3, 0, 0}, {1, 1, 1}, true, true},
        {{0, 0, -3}, {1, 1, 1}, true, true},
        {{0, 1.4f, 0}, {0.1f, 0.5f, 0.1f}, false, false},
        // Touching the y = +1 face from outside: its nearest corners lie on the plane.
        {{0, 1.5f, 0}, {0.1f, 0.5f, 0.1f}, true, true},
        // Flat in the x = +1 plane: every corner lies on the plane.
        {{1, 0, 0}, {0, 0.5f, 0.5f}, true, true},
        // Encloses the whole frustum.
        {{0, 0, 0}, {5, 5, 5}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.CullsBox(c.center, c.half, false), c.culled) << c.center.x << " " << c.center.z;
        EXPECT_EQ(frustum.CullsBox(c.center, c.half, true), c.exactCulled);
    }
}

TEST(FrustumTest, PerspectiveFrustumAndTheExactTest) {
    // The camera sits at the origin looking along +z; the frustum is the projection's inverse image.
    Frustum frustum;
    ASSERT_TRUE(frustum.BuildFromMatrices(Matrix(), PerspectiveLH(1.2f, 1.5f, 1.0f, 100.0f)));
    EXPECT_NEAR(frustum.corners[0].z, 1.0f, 1e-4f);
    EXPECT_NEAR(frustum.corners[7].z, 100.0f, 1e-2f);
    EXPECT_FALSE(frustum.CullsSphere({0, 0, 50}, 1));
    EXPECT_TRUE(frustum.CullsSphere({0, 0, -5}, 1));
    EXPECT_TRUE(frustum.CullsSphere({0, 0, 150}, 10));
    EXPECT_TRUE(frustum.CullsSphere({200, 0, 50}, 10));
    bool inside = false;
    EXPECT_FALSE(frustum.TestSphere({0, 0, 50}, 1, &inside));
    EXPECT_TRUE(inside);

    EXPECT_FALSE(frustum.CullsBox({0, 0, 50}, {1, 1, 1}, true));
    EXPECT_TRUE(frustum.CullsBox({0, 0, 120}, {1, 1, 1}, false));
}

TEST(FrustumTest, ExactTestCatchesBoxesBesideASlantedCorner) {
    // The cube turned 45 degrees about y: a diamond in x and z reaching x = sqrt(2).
    Frustum frustum;
    ASSERT_TRUE(frustum.BuildFromMatrices(Matrix::MakeRotationY(std::acos(-1.0f) / 4), Matrix()));
    EXPECT_NEAR(frustum.corners[7].x, std::sqrt(2.0f), 1e-5f);
    // Past the diamond's tip: each slanted plane has some corner of the box on its inner side.
    const Vector3 center(2.25f, 0, 0);
    const Vector3 half(0.75f, 0.5f, 3);
    EXPECT_FALSE(frustum.CullsBox(center, half, false));
    EXPECT_TRUE(frustum.CullsBox(center, half, true));
    // Overlapping the tip is kept by both.
    EXPECT_FALSE(frustum.CullsBox({1.3f, 0, 0}, {0.2f, 0.2f, 0.2f}, true));
}

TEST(FrustumTest, FlippedPlanesAndSingularMatrix) {
    Frustum frustum;
    frustum.flipPlanes = true;
    ASSERT_TRUE(frustum.BuildFromMatrices(Matrix(), Matrix()));
    EXPECT_EQ(frustum.planes[0].normal, Vector3(0, 0, -1));
    EXPECT_EQ(frustum.planes[0].d, 1.0f);
    EXPECT_TRUE(frustum.CullsSphere({0, 0, 0}, 0.5f));

    // No inverse: the frustum stays as it was.
    frustum.flipPlanes = false;
    ASSERT_TRUE(frustum.BuildFromMatrices(Matrix(), Matrix()));
    EXPECT_FALSE(frustum.BuildFromMatrices(Matrix(), Matrix::Zero()));
    EXPECT_EQ(frustum.corners[7], Vector3(1, 1, 1));
    EXPECT_EQ(frustum.planes[3].normal, Vector3(-1, 0, 0));

    // Degenerate corners keep the previous planes.
    frustum.corners[2] = frustum.corners[6] = frustum.corners[4] = Vector3(-1, 1, 1);
    frustum.BuildPlanes();
    EXPECT_EQ(frustum.planes[2].normal, Vector3(1, 0, 0));
}

}  // namespace
}  // namespace zubo::math3d
