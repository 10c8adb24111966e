/*
 * Checks the sphere, cylinder and cuboid through the interface they share: type number, size,
 * bounds and point containment. Points are given in world space and reach the solid through the
 * inverse of its transform, while bounds stay in the shape's own space. The last test swaps the
 * type behind one owning pointer and expects the transform to survive the swap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/math3d/geo_cuboid.h"
#include "engine/math3d/geo_cylinder.h"
#include "engine/math3d/geo_shape_factory.h"
#include "engine/math3d/geo_sphere.h"

namespace zubo {
namespace {

// The point is in world space. Surface points count as inside, so several cases sit exactly on a
// face or rim.
struct ContainsCase {
    Vector3 point;
    bool inside;
};

void ExpectContains(GeoObject& shape, std::initializer_list<ContainsCase> cases) {
    for (const ContainsCase& c : cases) {
        EXPECT_EQ(shape.Contains(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

// One corner is enough because these shapes are centred on their local origin, so the minimum is
// the negated maximum. The address check pins the argument order: the maximum comes first and is
// also what GetBounds returns.
void ExpectBounds(GeoObject& shape, const Vector3& expectedMax) {
    Vector3 outMax, outMin;
    EXPECT_EQ(&shape.GetBounds(outMax, outMin), &outMax);
    EXPECT_EQ(outMax, expectedMax);
    EXPECT_EQ(outMin, -expectedMax);
}

TEST(GeoShapesTest, NewShapes) {
    GeoSphere sphere;
    EXPECT_EQ(sphere.GetType(), 0u);
    EXPECT_EQ(sphere.GetSize(), 1.0f);
    ExpectContains(sphere, {{{0, 0, 0}, true}, {{1, 0, 0}, true}, {{1.01f, 0, 0}, false}, {{0, -0.7f, 0.7f}, true}});
    ExpectBounds(sphere, {1, 1, 1});

    GeoCylinder cylinder;
    EXPECT_EQ(cylinder.GetType(), 1u);
    EXPECT_EQ(cylinder.GetSize(), static_cast<float>(std::sqrt(1.0625)));
    // On the rim 0.8² + 0.6² = 1 is still inside, while z = 0.61 gives 1.0121 and falls outside.
    ExpectContains(cylinder, {{{0, 0.5f, 1}, true},
                              {{0, 0.6f, 0}, false},
                              {{0, -0.5f, 0}, true},
                              {{0.8f, 0, 0.6f}, true},
                              {{0.8f, 0, 0.61f}, false}});
    ExpectBounds(cylinder, {1, 0.5f, 1});

    GeoCuboid cuboid;
    EXPECT_EQ(cuboid.GetType(), 2u);
    EXPECT_EQ(cuboid.GetSize(), 0.5f);
    ExpectContains(cuboid, {{{0.5f, -0.5f, 0.5f}, true}, {{0.5f, 0.51f, 0}, false}, {{-0.51f, 0, 0}, false}});
    ExpectBounds(cuboid, {0.5f, 0.5f, 0.5f});
}

TEST(GeoShapesTest, SizesFollowTheSetters) {
    GeoSphere sphere;
    sphere.SetRadius(2.5f);
    EXPECT_EQ(sphere.GetSize(), 2.5f);
    GeoCylinder cylinder;
    cylinder.SetSize(4, 3);
    // SetSize takes the half-height before the radius. The expected size is sqrt(3² + 2²), with
    // the half-height of 4 entering as 2.
    EXPECT_EQ(cylinder.GetSize(), static_cast<float>(std::sqrt(13.0)));
    EXPECT_EQ(cylinder.GetHalfHeight(), 4.0f);
    EXPECT_EQ(cylinder.GetRadius(), 3.0f);
    GeoCuboid cuboid;
    cuboid.SetHalfExtents(1, 7, 2);
    // A cuboid's size is its largest half extent, here y.
    EXPECT_EQ(cuboid.GetSize(), 7.0f);
    ExpectBounds(cuboid, {1, 7, 2});
}

TEST(GeoShapesTest, TransformMovesTheSolidNotItsBounds) {
    GeoSphere sphere;
    sphere.SetTransform(Matrix::MakeTranslation(10, 0, 0));
    ExpectContains(sphere, {{{10.5f, 0, 0}, true}, {{0, 0, 0}, false}});
    ExpectBounds(sphere, {1, 1, 1});

    // A cuboid turned a quarter about y and stretched: its long local x runs along world z.
    GeoCuboid cuboid;
    cuboid.SetHalfExtents(3, 1, 1);
    cuboid.SetTransform(Matrix::MakeRotationY(std::acos(-1.0f) / 2) * Matrix::MakeTranslation(0, 5, 0));
    // The turn takes local x to world -z, and the move to y = 5 comes after it. So z = -2.9 lies
    // within the half extent of 3, x = 2.9 exceeds the local z extent of 1, and y = 6.1 is 1.1
    // above the centre.
    ExpectContains(cuboid, {{{0, 5, -2.9f}, true}, {{2.9f, 5, 0}, false}, {{0, 6.1f, 0}, false}});

    // The inverse follows every new transform.
    sphere.SetTransform(Matrix::MakeScaling(2, 2, 2));
    ExpectContains(sphere, {{{1.9f, 0, 0}, true}, {{2.1f, 0, 0}, false}});
    EXPECT_TRUE(sphere.GetInverseTransform().NearlyEquals(Matrix::MakeScaling(0.5f, 0.5f, 0.5f)));
}

TEST(GeoShapesTest, SingularTransformLeavesNoInside) {
    GeoSphere sphere;
    sphere.SetTransform(Matrix::MakeScaling(0, 0, 0));
    EXPECT_EQ(sphere.GetInverseTransform(), Matrix::Zero());
    // A zero inverse on its own would map points to the centre, which is inside, so Contains has
    // to answer false for this case separately.
    ExpectContains(sphere, {{{0, 0, 0}, false}, {{5, 0, 0}, false}});
    sphere.SetTransform(Matrix());
    EXPECT_TRUE(sphere.Contains({0, 0, 0}));
}

TEST(GeoShapesTest, FactoryKeepsTheTransformAcrossTypes) {
    std::unique_ptr<GeoObject> shape = CreateGeoObject(0);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(shape.get()) % 16, 0u);
    shape->SetTransform(Matrix::MakeTranslation(0, 3, 0));
    ReplaceGeoObject(shape, 2);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetType(), 2u);
    EXPECT_EQ(shape->GetTransform(), Matrix::MakeTranslation(0, 3, 0));
    EXPECT_TRUE(shape->Contains({0, 3.4f, 0}));
    ReplaceGeoObject(shape, 1);
    EXPECT_EQ(shape->GetType(), 1u);
    EXPECT_EQ(shape->GetTransform(), Matrix::MakeTranslation(0, 3, 0));
    // An unknown type number empties the pointer, so the previous shape and its transform are
    // gone.
    ReplaceGeoObject(shape, 3);
    EXPECT_EQ(shape, nullptr);
    EXPECT_EQ(CreateGeoObject(7), nullptr);
}

}  // namespace
}  // namespace zubo
