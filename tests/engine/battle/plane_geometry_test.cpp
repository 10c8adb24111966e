/*
 * Checks the plane geometry helpers in two ways: fixed tables of hand-picked cases, and a random
 * comparison in which Boost.Geometry acts as the reference for the point-in-polygon test. The
 * random test builds each polygon twice from the same corners, once as a plain vector and once as
 * a Boost ring, then asks both sides about the same points. The tests share no state, so they can
 * run in any order.
 */
#include "engine/battle/plane_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <random>
#include <vector>

namespace zubo::game {
namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint, false, false>;  // counter-clockwise, open

TEST(PlaneGeometryTest, InPolygonTable) {
    const std::vector<Vector2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The corner (5, 3) cuts a notch into the top edge: at x = 5 the inside ends at y = 3, so (5,
    // 2) is in and (5, 6) out. At x = 1 and x = 9 the slanted edges stand at y = 8.6, which leaves
    // y = 8 inside.
    const std::vector<Vector2> concave = {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}};
    const struct {
        const std::vector<Vector2>* polygon;
        Vector2 point;
        bool inside;
    } cases[] = {
        {&square, {5, 5}, true},  {&square, {-1, 5}, false}, {&square, {11, 5}, false}, {&square, {5, 11}, false},
        {&concave, {5, 2}, true}, {&concave, {5, 6}, false}, {&concave, {9, 8}, true},  {&concave, {1, 8}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InPolygon(c.point, *c.polygon), c.inside) << c.point.x << " " << c.point.y;
    }
    // Fewer than three corners enclose nothing, even when the point equals the only corner.
    EXPECT_FALSE(InPolygon({0, 0}, std::span<const Vector2>()));
    const Vector2 single[] = {{1, 1}};
    EXPECT_FALSE(InPolygon({1, 1}, single));
}

// Boost.Geometry's `within` decides for random simple polygons; points on an edge, where
// `within` and `covered_by` differ, are left out.
TEST(PlaneGeometryTest, InPolygonAgreesWithBoostGeometry) {
    std::mt19937 engine(140);
    std::uniform_int_distribution<int> corners(3, 14);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * M_PI);
    std::uniform_int_distribution<int> reach(5, 60);
    // Quarter steps give -80 to 80, beyond the largest reach of 60, so outside points occur too.
    // Multiples of 0.25 this small are exact in float and double, so both sides test the same
    // point.
    std::uniform_int_distribution<int> quarter(-320, 320);
    int polygons = 0;
    int checked = 0;
    while (polygons < 300) {
        // A star-shaped polygon on whole coordinates: corners sorted by angle around the origin.
        std::vector<double> angles(static_cast<size_t>(corners(engine)));
        std::generate(angles.begin(), angles.end(), [&] { return turn(engine); });
        std::sort(angles.begin(), angles.end());
        std::vector<Vector2> polygon;
        BoostPolygon reference;
        for (const double angle : angles) {
            const int r = reach(engine);
            const Vector2 corner{static_cast<float>(std::lround(r * std::cos(angle))),
                                 static_cast<float>(std::lround(r * std::sin(angle)))};
            polygon.push_back(corner);
            bg::append(reference.outer(), BoostPoint(corner.x, corner.y));
        }
        // Rounding can merge corners, and angles bunched on one side can turn the ring clockwise.
        // Such polygons are dropped before they count towards the 300.
        if (!bg::is_valid(reference)) {
            continue;
        }
        ++polygons;
        for (int i = 0; i < 200; ++i) {
            const BoostPoint point(quarter(engine) * 0.25, quarter(engine) * 0.25);
            const bool within = bg::within(point, reference);
            if (within != bg::covered_by(point, reference)) {
                continue;
            }
            ++checked;
            const Vector2 ours{static_cast<float>(point.x()), static_cast<float>(point.y())};
            ASSERT_EQ(InPolygon(ours, polygon), within) << point.x() << " " << point.y() << " polygon " << polygons;
        }
    }
    // Of 300 * 200 = 60000 samples, few may be lost to the edge rule, or the agreement would prove
    // little.
    EXPECT_GT(checked, 50000);
}

// The half extent grows by the radius on each axis separately, limit included: 2 + 1 accepts 3 and
// rejects 3.5. The corner (3, 3) passes although it lies about 4.24 from the centre.
TEST(PlaneGeometryTest, InBox) {
    const struct {
        Vector2 position;
        float radius;
        Vector2 centre;
        float halfExtent;
        bool inside;
    } cases[] = {
        {{0, 0}, 1, {0, 0}, 1, true}, {{3, 0}, 1, {0, 0}, 2, true},      {{3.5f, 0}, 1, {0, 0}, 2, false},
        {{3, 3}, 1, {0, 0}, 2, true}, {{0, -3.1f}, 1, {0, 0}, 2, false}, {{10, 10}, 0, {10, 10}, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InBox(c.position, c.radius, c.centre, c.halfExtent), c.inside) << c.position.x << " " << c.position.y;
    }
}

TEST(PlaneGeometryTest, NormalizeAndNextPowerOfTwo) {
    Vector2 v{3.0f, 4.0f};
    // The return value is the length before scaling; the vector itself is changed in place.
    EXPECT_EQ(Normalize(v), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    Vector2 zero{0.0f, -0.0f};
    EXPECT_EQ(Normalize(zero), 0.0f);
    EXPECT_EQ(zero, Vector2(0.0f, 0.0f));

    // Powers of two map to themselves and 0 stays 0. Above 0x80000000 the next power needs a 33rd
    // bit, so the result is 0.
    const struct {
        uint32_t value;
        uint32_t power;
    } powers[] = {{0, 0},          {1, 1},     {2, 2},     {3, 4},
                  {200, 256},      {256, 256}, {257, 512}, {0x80000000u, 0x80000000u},
                  {0x80000001u, 0}};
    for (const auto& p : powers) {
        EXPECT_EQ(NextPowerOfTwo(p.value), p.power) << p.value;
    }
}

}  // namespace
}  // namespace zubo::game
