#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/battle/battle_text.h"
#include "engine/battle/convex_hull.h"
#include "engine/battle/triangulation.h"

namespace zubo::game {
namespace {

constexpr float kHullNaN = std::numeric_limits<float>::quiet_NaN();

using TriangleList = std::vector<std::array<Vector2, 3>>;

float Area(const std::array<Vector2, 3>& t) {
    return std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) * 0.5f;
}

float TotalArea(const TriangleList& triangles) {
    float total = 0.0f;
    for (const auto& t : triangles) {
        total += Area(t);
    }
    return total;
}

// Twice the signed area: positive for a counter-clockwise polygon.
float SignedArea(const std::vector<Vector2>& polygon) {
    float sum = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

TEST(HullTriangulationTest, SquareAndInteriorPoint) {
    const std::vector<Vector2> square = {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}};
    std::vector<Vector2> hull;
    ConvexHull(square, hull);
    ASSERT_EQ(hull.size(), 4u);
    EXPECT_GT(SignedArea(hull), 0.0f);
    // The order starts at the edge that took the last corner in.
    EXPECT_EQ(hull, (std::vector<Vector2>{{10.0f, 10.0f}, {0.0f, 10.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}}));
    TriangleList triangles;
    Triangulate(hull, triangles);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_FLOAT_EQ(TotalArea(triangles), 100.0f);

    std::vector<Vector2> withInterior = square;
    withInterior.push_back({4.0f, 6.0f});
    ConvexHull(withInterior, hull);
    EXPECT_EQ(hull.size(), 4u);
    // Triangulated directly, the interior point splits the square into four.
    Triangulate(withInterior, triangles);
    EXPECT_EQ(triangles.size(), 4u);
    EXPECT_FLOAT_EQ(TotalArea(triangles), 100.0f);
}

TEST(HullTriangulationTest, DegeneratePointsGiveNoHull) {
    const struct {
        const char* name;
        std::vector<Vector2> points;
    } cases[] = {
        {"none", {}},
        {"one", {{1.0f, 1.0f}}},
        {"coincident", {{3.0f, 4.0f}, {3.0f, 4.0f}, {3.0f, 4.0f}, {3.0000001f, 4.0f}}},
        {"collinear", {{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 4.0f}, {-5.0f, -10.0f}}},
        {"collinear within tolerance", {{0.0f, 0.0f}, {100.0f, 0.0f}, {50.0f, 0.00005f}}},
        {"not a number", {{0.0f, 0.0f}, {10.0f, 0.0f}, {kHullNaN, 5.0f}, {0.0f, 10.0f}}},
        {"infinite", {{0.0f, 0.0f}, {10.0f, 0.0f}, {std::numeric_limits<float>::infinity(), 5.0f}, {0.0f, 10.0f}}},
    };
    for (const auto& c : cases) {
        std::vector<Vector2> hull = {{1.0f, 1.0f}};
        ConvexHull(c.points, hull);
        EXPECT_TRUE(hull.empty()) << c.name;
    }
}

TEST(HullTriangulationTest, ConcavePolygonMasksAsItsHull) {
    // An L shape: the inner corner (4, 4) is dropped and the triangles cover the whole hull.
    const std::vector<Vector2> shape = {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 4.0f},
                                        {4.0f, 4.0f}, {4.0f, 10.0f}, {0.0f, 10.0f}};
    std::vector<Vector2> hull;
    ConvexHull(shape, hull);
    ASSERT_EQ(hull.size(), 5u);
    EXPECT_GT(SignedArea(hull), 0.0f);
    for (const Vector2& corner : hull) {
        EXPECT_FALSE(corner == (Vector2{4.0f, 4.0f}));
    }
    TriangleList triangles;
    Triangulate(hull, triangles);
    EXPECT_EQ(triangles.size(), 3u);
    EXPECT_FLOAT_EQ(TotalArea(triangles), 82.0f);
}

TEST(HullTriangulationTest, RepeatedPointsEnterOnce) {
    const std::vector<Vector2> points = {{0.0f, 0.0f}, {10.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 8.0f}, {10.0f, 0.0f}};
    std::vector<Vector2> hull;
    ConvexHull(points, hull);
    EXPECT_EQ(hull.size(), 3u);
    TriangleList triangles;
    Triangulate(points, triangles);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_FLOAT_EQ(TotalArea(triangles), 40.0f);
    // Three points of which two coincide make no triangle; fewer than three make none at all.
    Triangulate(std::vector<Vector2>{{0.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 5.0f}}, triangles);
    EXPECT_TRUE(triangles.empty());
    Triangulate(std::vector<Vector2>{{0.0f, 0.0f}, {5.0f, 5.0f}}, triangles);
    EXPECT_TRUE(triangles.empty());
    Triangulate(std::vector<Vector2>{{0.0f, 0.0f}, {5.0f, 5.0f}, {kHullNaN, 1.0f}}, triangles);
    EXPECT_TRUE(triangles.empty());
}

// Points on one circle all count as inside each other's circumcircles (the widened radius), so a
// regular polygon comes out as overlapping triangles: their union is still the hull, as on every
// peer, but cells inside are stamped several times over.
TEST(HullTriangulationTest, CocircularCornersGiveOverlappingTriangles) {
    std::vector<Vector2> octagon;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 3.141592653589793 / 4.0;
        octagon.push_back({static_cast<float>(100.0 * std::cos(angle)), static_cast<float>(100.0 * std::sin(angle))});
    }
    std::vector<Vector2> hull;
    ConvexHull(octagon, hull);
    ASSERT_EQ(hull.size(), 8u);
    TriangleList triangles;
    Triangulate(hull, triangles);
    EXPECT_EQ(triangles.size(), 10u);
    EXPECT_GT(TotalArea(triangles), SignedArea(hull) / 2.0f + 1.0f);
    for (const auto& triangle : triangles) {
        for (const Vector2& corner : triangle) {
            EXPECT_NE(std::find(hull.begin(), hull.end(), corner), hull.end());
        }
    }
}

TEST(HullTriangulationTest, Vector3Text) {
    EXPECT_EQ(Vector3Text({1.0f, 2.0f, -3.0f}), "(1.0, 2.0, -3.0)");
    EXPECT_EQ(Vector3Text({0.25f, -0.05f, 1e6f}), "(0.2, -0.1, 1000000.0)");
}

}  // namespace
}  // namespace zubo::game
