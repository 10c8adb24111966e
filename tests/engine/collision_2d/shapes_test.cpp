// The map's shapes against python3-shapely (tests/fixtures/collision_2d/make_shape_expectations.py)
// and the cases where the boundary decides.
#include "engine/collision_2d/shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "shape_expectations.inc"

namespace zubo::collision_2d {
namespace {

std::unique_ptr<Shape> MakeShape(const ShapelyCase& c) {
    const float* s = c.shape;
    switch (c.kind) {
        case 1:
            return std::make_unique<Circle>(s[0], s[1], s[2]);
        case 2:
            return std::make_unique<Rect>(s[0], s[1], s[2], s[3], s[4], s[5]);
        default:
            return std::make_unique<Sector>(s[0], s[1], s[2], s[3], s[4], s[5]);
    }
}

TEST(Collision2dShapesTest, AgreeWithShapelyOnRandomPointsAndCircles) {
    int index = 0;
    for (const ShapelyCase& c : kShapelyCases) {
        const std::unique_ptr<Shape> shape = MakeShape(c);
        const float point[2] = {c.x, c.z};
        EXPECT_EQ(shape->ContainsPoint(point), c.contains) << "case " << index << " kind " << c.kind;
        EXPECT_EQ(shape->IntersectsCircle(Circle(c.x, c.z, c.radius)), c.intersects)
            << "case " << index << " kind " << c.kind;
        ++index;
    }
}

TEST(Collision2dShapesTest, BoundariesCountIn) {
    const Circle unit(0, 0, 1);
    EXPECT_TRUE(unit.IntersectsCircle(Circle(2, 0, 1)));
    EXPECT_FALSE(unit.IntersectsCircle(Circle(2.001f, 0, 1)));
    const float onCircle[2] = {0, 1};
    EXPECT_TRUE(unit.ContainsPoint(onCircle));

    const Sector quarter(0, 0, 1, 0, std::numbers::pi_v<float> / 2, 2);
    const float inside[2] = {1, 0.9f};
    const float outside[2] = {1, 1.1f};
    EXPECT_TRUE(quarter.ContainsPoint(inside));
    EXPECT_FALSE(quarter.ContainsPoint(outside));

    const Rect square(0, 0, 2, 2, 1, 0);
    for (const auto& [x, z] : {std::pair{1.0f, 1.0f}, std::pair{0.0f, -1.0f}, std::pair{-1.0f, 0.3f}}) {
        const float p[2] = {x, z};
        EXPECT_TRUE(square.ContainsPoint(p)) << x << " " << z;
    }
}

// A direction of length 2 doubles the corners' reach; the circle test keeps the given sizes.
TEST(Collision2dShapesTest, RectanglesScaleWithTheirDirection) {
    const Rect doubled(0, 0, 2, 2, 2, 0);
    EXPECT_EQ(doubled.corners[0][0], -2.0f);
    EXPECT_EQ(doubled.corners[0][1], 2.0f);
    EXPECT_EQ(doubled.corners[2][0], 2.0f);
    EXPECT_EQ(doubled.corners[2][1], -2.0f);
    const float p[2] = {1.5f, 1.5f};
    EXPECT_TRUE(doubled.ContainsPoint(p));
    EXPECT_FALSE(doubled.IntersectsCircle(Circle(1.5f, 1.5f, 0.5f)));
}

// Rows the literal rules got wrong: a point on the line of an edge, beyond its corner, was taken as
// on the edge; an opening wider than π kept only the wedge where both edges' half-planes meet.
TEST(Collision2dShapesTest, RowsTheLiteralRulesFail) {
    const Rect square(0, 0, 2, 2, 1, 0);
    for (const auto& [x, z] : {std::pair{5.0f, 1.0f}, std::pair{-1.0f, -4.0f}, std::pair{-3.0f, 1.0f}}) {
        const float p[2] = {x, z};
        EXPECT_FALSE(square.ContainsPoint(p)) << x << " " << z;
    }
    const Sector wide(0, 0, 1, 0, 1.5f * std::numbers::pi_v<float>, 2);
    const float aside[2] = {0, 1};
    const float ahead[2] = {1, 0};
    const float behind[2] = {-1, 0};
    EXPECT_TRUE(wide.ContainsPoint(aside));
    EXPECT_TRUE(wide.ContainsPoint(ahead));
    EXPECT_FALSE(wide.ContainsPoint(behind));
    EXPECT_TRUE(wide.IntersectsCircle(Circle(-0.3f, 1.5f, 0.1f)));
    EXPECT_FALSE(wide.IntersectsCircle(Circle(-1.5f, 0.0f, 0.1f)));
}

}  // namespace
}  // namespace zubo::collision_2d
