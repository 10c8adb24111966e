/*
 * Compares the geometry queries with answers worked out by independent libraries: hulls and
 * triangulations against the recorded cases in kHullCases, and ClampToInner against clipping that
 * Boost.Geometry does while the test runs. A hull may start at any of its vertices and triangles
 * may come in any order, so results are first brought to a common form, by rotation for hulls and
 * by sorted index triples for triangles. The triangle check goes one way: each triangle found must
 * be in the reference, while missing ones are printed and don't fail the test.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/battle/convex_hull.h"
#include "engine/battle/tiling.h"
#include "engine/battle/triangulation.h"
#include "scenarios/tiling_support.h"

namespace zubo::game {
namespace {

#include "hull_expectations.inc"

using Corners = std::array<int32_t, 3>;

// The triangles as sorted index triples of the points they join.
std::set<Corners> IndexTriangles(const std::vector<std::array<Vector2, 3>>& triangles,
                                 const std::vector<Vector2>& points) {
    std::set<Corners> found;
    for (const auto& triangle : triangles) {
        Corners corners{};
        for (int i = 0; i < 3; ++i) {
            // The lookup uses exact equality, so corners have to be input points unchanged. A
            // corner that is not an input, such as one of a super triangle, is reported here and
            // gets the index points.size(). Of duplicate points, the first is found.
            const auto at = std::find(points.begin(), points.end(), triangle[i]);
            EXPECT_NE(at, points.end());
            corners[i] = static_cast<int32_t>(at - points.begin());
        }
        // Sorting makes the order of the corners irrelevant: (7, 2, 5) and (5, 7, 2) both become
        // (2, 5, 7).
        std::sort(corners.begin(), corners.end());
        found.insert(corners);
    }
    return found;
}

std::set<Corners> SortedTriangles(const std::vector<Corners>& triangles) {
    std::set<Corners> sorted;
    // Taken by value, so that sorting leaves the recorded case untouched.
    for (Corners corners : triangles) {
        std::sort(corners.begin(), corners.end());
        sorted.insert(corners);
    }
    return sorted;
}

// The hull is qhull's vertex cycle, counter-clockwise, whatever vertex it starts at.
TEST(QueryReferencesTest, ConvexHullIsQhulls) {
    for (size_t c = 0; c < kHullCases.size(); ++c) {
        const HullCase& expected = kHullCases[c];
        std::vector<Vector2> hull;
        ConvexHull(expected.points, hull);
        // The sizes must agree before the loop below indexes both hulls with one counter, hence
        // ASSERT.
        ASSERT_EQ(hull.size(), expected.hull.size()) << "case " << c;
        const auto start = std::find(hull.begin(), hull.end(), expected.points[expected.hull[0]]);
        ASSERT_NE(start, hull.end()) << "case " << c;
        // Rotation lines up the starting vertex but keeps the direction: C D A B becomes A B C D,
        // whereas a clockwise hull would still differ.
        std::rotate(hull.begin(), start, hull.end());
        for (size_t i = 0; i < hull.size(); ++i) {
            EXPECT_EQ(hull[i], expected.points[expected.hull[i]]) << "case " << c << " vertex " << i;
        }
    }
}

// Every triangle is one of scipy's Delaunay triangles. The super triangle may cost a strip along
// the hull: the share of the hull's area left uncovered is printed.
TEST(QueryReferencesTest, TrianglesAreDelaunays) {
    for (size_t c = 0; c < kHullCases.size(); ++c) {
        const HullCase& expected = kHullCases[c];
        std::vector<std::array<Vector2, 3>> triangles;
        Triangulate(expected.points, triangles);
        const std::set<Corners> theirs = SortedTriangles(expected.delaunay);
        for (const Corners& corners : IndexTriangles(triangles, expected.points)) {
            EXPECT_TRUE(theirs.count(corners)) << "case " << c;
        }
        if (triangles.size() != expected.delaunay.size()) {
            std::printf("case %zu (%zu points): %zu of Delaunay's %zu triangles\n", c, expected.points.size(),
                        triangles.size(), expected.delaunay.size());
        }

        // The mask's way: the hull's vertices alone.
        std::vector<Vector2> hull;
        // Pushing the vertices in hull order renumbers them from 0, so the indices in hullDelaunay
        // are positions along the hull and not indices into expected.points. With a hull of 4, 9,
        // 2, index 1 means point 9.
        for (const int32_t v : expected.hull) {
            hull.push_back(expected.points[v]);
        }
        Triangulate(hull, triangles);
        const std::set<Corners> hullTheirs = SortedTriangles(expected.hullDelaunay);
        for (const Corners& corners : IndexTriangles(triangles, hull)) {
            EXPECT_TRUE(hullTheirs.count(corners)) << "case " << c << " (hull)";
        }
        if (triangles.size() != expected.hullDelaunay.size()) {
            std::printf("hull of case %zu (%zu points): %zu of Delaunay's %zu triangles\n", c, expected.points.size(),
                        triangles.size(), expected.hullDelaunay.size());
        }
    }
}

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostSegment = bg::model::linestring<BoostPoint>;

// Boost.Geometry clips the segment from the reference to the point to the inner box; the answer
// is where the clipped piece starts (a reference outside) or ends (a reference inside).
TEST(QueryReferencesTest, ClampToInnerIsBoostsClipping) {
    const Tiling grid(testing::TestHeader(64, 48, 16, -300, 200), std::vector<uint8_t>(64 * 48, 0), nullptr);
    const Vector2 low = grid.InnerMinimumCorner();
    const Vector2 high = grid.InnerMaximumCorner();
    const bg::model::box<BoostPoint> inner({low.x, low.y}, {high.x, high.y});
    std::mt19937 random(85);
    std::uniform_real_distribution<float> x(-1500.0f, 1500.0f);
    std::uniform_real_distribution<float> y(-700.0f, 1700.0f);
    int clipped = 0;
    for (int i = 0; i < 20000; ++i) {
        // Braced initialisation evaluates from left to right, so x is drawn before y and the fixed
        // seed gives the same sequence of draws. As a call's arguments, the order would be open.
        const Vector2 reference{x(random), y(random)};
        const Vector2 point{x(random), y(random)};
        // Points already inside are left out, because for them there is no border crossing to
        // compare.
        if (grid.IsInsideInner(point)) {
            continue;
        }
        std::vector<BoostSegment> pieces;
        bg::intersection(inner, BoostSegment{{reference.x, reference.y}, {point.x, point.y}}, pieces);
        const Vector2 answer = grid.ClampToInner(reference, point);
        // When the segment misses the box, or touches it without leaving a piece of two points,
        // ClampToInner must return the reference itself, compared exactly.
        if (pieces.empty() || pieces.front().size() < 2) {
            EXPECT_EQ(answer, reference) << i;
            continue;
        }
        ++clipped;
        const BoostPoint start(reference.x, reference.y);
        // The ends are ordered by their distance from the reference, so the test doesn't depend on
        // which way round Boost returns the piece.
        BoostPoint nearer = pieces.front().front();
        BoostPoint farther = pieces.front().back();
        if (bg::distance(farther, start) < bg::distance(nearer, start)) {
            std::swap(nearer, farther);
        }
        // From a reference inside, the piece begins at the reference, so the crossing is its
        // farther end. From outside, the nearer end is where the segment enters the box.
        const BoostPoint& expected = grid.IsInsideInner(reference) ? farther : nearer;
        // The engine's points hold floats while Boost works in doubles, so the two are compared
        // with a tolerance.
        EXPECT_NEAR(answer.x, expected.x(), 2e-3) << i;
        EXPECT_NEAR(answer.y, expected.y(), 2e-3) << i;
    }
    // Guards against a hollow pass: more than 3,000 of the 20,000 draws must have really crossed
    // the box, not just taken one of the early exits.
    EXPECT_GT(clipped, 3000);
}

}  // namespace
}  // namespace zubo::game
