/*
 * Checks the vector and rectangle types with small inputs whose answers can be worked out by hand.
 * The vector tests cover normalising, angles, colours, smoothing and the line and segment queries;
 * the rectangle test covers edges, negative sizes, unions and tolerant equality. Much of the
 * weight is on boundary input, such as zero vectors, points used as lines and shapes that only
 * touch. The line and rectangle tables run each row through several queries, so the answers must
 * also agree with one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/math/vec4.h"

namespace {

using mirel2d::Rect;
using mirel2d::Vec2;

TEST(MirelVecTest, NormaliseLeavesZeroAndUnitVectors) {
    Vec2 zero2;
    zero2.normalize();
    EXPECT_TRUE(zero2.isZero());
    mirel2d::Vec3 zero3;
    zero3.normalize();
    EXPECT_TRUE(zero3.isZero());
    mirel2d::Vec4 zero4;
    zero4.normalize();
    EXPECT_TRUE(zero4.isZero());
    const mirel2d::Vec3 unit(0.6f, 0.8f, 0.0f);
    mirel2d::Vec3 normalised = unit;
    normalised.normalize();
    // Compared by bytes, so even a last-bit change from dividing by a rounded length would show.
    EXPECT_EQ(std::memcmp(&normalised, &unit, sizeof(unit)), 0);
    // The square of 1e-38 is far below the smallest float, so a squared length computed in float
    // is 0. The vector comes back as it was.
    const mirel2d::Vec3 tiny(1e-38f, 0.0f, 0.0f);
    EXPECT_EQ(tiny.getNormalized(), tiny);
    EXPECT_EQ(mirel2d::Vec3(3.0f, 0.0f, 4.0f).getNormalized(), mirel2d::Vec3(0.6f, 0.0f, 0.8f));
}

TEST(MirelVecTest, AnglesColoursAndSmoothing) {
    EXPECT_NEAR(Vec2::angle(Vec2(1, 0), Vec2(0, 1)), static_cast<float>(M_PI / 2), 1e-6f);
    EXPECT_NEAR(Vec2::angle(Vec2(1, 0), Vec2(2, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(mirel2d::Vec3::angle(mirel2d::Vec3(1, 0, 0), mirel2d::Vec3(-1, 0, 0)), static_cast<float>(M_PI), 1e-6f);
    // Vec2::angle above gives the size of the turn, while getAngle also carries its direction:
    // from (1, 0) down to (0, -1) is -pi/2.
    EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, -1)), static_cast<float>(-M_PI / 2), 1e-6f);
    EXPECT_EQ(Vec2(1, 1).getAngle(Vec2(2, 2)), 0.0f);
    // The highest of the three bytes becomes x: 0xFF, 0x80 and 0x00 over 255. The four-part form
    // below reads one byte more, from the top down.
    EXPECT_EQ(mirel2d::Vec3::fromColor(0xFF8000), mirel2d::Vec3(1.0f, 128.0f / 255.0f, 0.0f));
    EXPECT_EQ(mirel2d::Vec4::fromColor(0x00FF8040), mirel2d::Vec4(0.0f, 1.0f, 128.0f / 255.0f, 64.0f / 255.0f));
    Vec2 smoothed(0, 0);
    // An elapsed time of 1 with a response of 3 moves 1 / (1 + 3) of the way: a quarter of (10,
    // 20) is (2.5, 5). No elapsed time means no movement.
    smoothed.smooth(Vec2(10, 20), 1.0f, 3.0f);
    EXPECT_EQ(smoothed, Vec2(2.5f, 5.0f));
    smoothed.smooth(Vec2(100, 100), 0.0f, 3.0f);
    EXPECT_EQ(smoothed, Vec2(2.5f, 5.0f));
    mirel2d::Vec3 crossed;
    mirel2d::Vec3::cross(mirel2d::Vec3(1, 0, 0), mirel2d::Vec3(0, 1, 0), &crossed);
    EXPECT_EQ(crossed, mirel2d::Vec3(0, 0, 1));
    // The offset from the pivot is (1, 0). A quarter turn makes it (0, 1), and adding the pivot
    // back gives (1, 2).
    const Vec2 rotated = Vec2(2, 1).rotateByAngle(Vec2(1, 1), static_cast<float>(M_PI / 2));
    EXPECT_NEAR(rotated.x, 1.0f, 1e-6f);
    EXPECT_NEAR(rotated.y, 2.0f, 1e-6f);
}

TEST(MirelVecTest, LineTests) {
    struct Case {
        const char* name;
        Vec2 A, B, C, D;
        bool intersect;
        float s;
        float t;
        bool overlap;
        bool parallel;
        bool segmentIntersect;
    };
    // In the second row the lines meet at (2, 2), two lengths along each, so s and t are 2 and the
    // segments miss. Coincident lines count as overlapping and not as parallel, and a line whose
    // two points are equal answers false to all the queries.
    const Case cases[] = {
        {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f, false, false, true},
        {"lines crossing beyond the segments", {0, 0}, {1, 1}, {0, 4}, {1, 3}, true, 2.0f, 2.0f, false, false, false},
        {"parallel lines", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, 0, 0, false, true, false},
        {"the same line", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false, 0, 0, true, false, false},
        {"degenerate first line", {1, 1}, {1, 1}, {0, 0}, {2, 2}, false, 0, 0, false, false, false},
        {"degenerate second line", {0, 0}, {2, 2}, {3, 1}, {3, 1}, false, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value that no row expects, so a write to the outputs when there is no intersection
        // would be noticed.
        float s = -7.0f;
        float t = -7.0f;
        EXPECT_EQ(Vec2::isLineIntersect(c.A, c.B, c.C, c.D, &s, &t), c.intersect);
        if (c.intersect) {
            EXPECT_FLOAT_EQ(s, c.s);
            EXPECT_FLOAT_EQ(t, c.t);
        } else {
            EXPECT_EQ(s, -7.0f);
            EXPECT_EQ(t, -7.0f);
        }
        EXPECT_EQ(Vec2::isLineOverlap(c.A, c.B, c.C, c.D), c.overlap);
        EXPECT_EQ(Vec2::isLineParallel(c.A, c.B, c.C, c.D), c.parallel);
        EXPECT_EQ(Vec2::isSegmentIntersect(c.A, c.B, c.C, c.D), c.segmentIntersect);
    }
    EXPECT_EQ(Vec2::getIntersectPoint({0, 0}, {2, 2}, {0, 2}, {2, 0}), Vec2(1, 1));
    // Parallel lines give the zero vector, which is also what a real crossing at the origin would
    // give.
    EXPECT_EQ(Vec2::getIntersectPoint({0, 0}, {1, 0}, {0, 1}, {1, 1}), Vec2::ZERO);
    Vec2 start;
    Vec2 end;
    // The shared stretch runs from the start of the second segment to the end of the first.
    EXPECT_TRUE(Vec2::isSegmentOverlap({0, 0}, {4, 4}, {3, 3}, {6, 6}, &start, &end));
    EXPECT_EQ(start, Vec2(3, 3));
    EXPECT_EQ(end, Vec2(4, 4));
    // These lie on one line but leave a gap between (1, 1) and (2, 2). The call also shows that
    // the two output pointers may be omitted.
    EXPECT_FALSE(Vec2::isSegmentOverlap({0, 0}, {1, 1}, {2, 2}, {3, 3}));
}

TEST(MirelRectTest, QueriesTakeTheStoredValuesAsTheyAre) {
    struct Case {
        const char* name;
        Rect rect;
        Vec2 point;
        bool contains;
        Rect other;
        bool intersects;
    };
    // Edges and corners belong to the rectangle, for points and for other rectangles. With x = 10
    // and width -10 a point would need x >= 10 and x <= 0 at once, so nothing is inside.
    const Case cases[] = {
        {"point on the right edge", {0, 0, 10, 5}, {10, 2}, true, {11, 0, 1, 1}, false},
        {"point on the top edge, rectangles sharing an edge", {0, 0, 10, 5}, {3, 5}, true, {10, 0, 5, 5}, true},
        {"point outside, rectangles sharing a corner", {0, 0, 10, 5}, {10.5f, 2}, false, {10, 5, 1, 1}, true},
        {"point inside, overlapping rectangles", {2, 3, 4, 4}, {4, 5}, true, {5, 6, 10, 10}, true},
        {"negative width: nothing is inside", {10, 0, -10, 5}, {5, 2}, false, {20, 20, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rect.containsPoint(c.point), c.contains);
        EXPECT_EQ(c.rect.intersectsRect(c.other), c.intersects);
        // Swapping the two rectangles must not change the answer.
        EXPECT_EQ(c.other.intersectsRect(c.rect), c.intersects);
    }
    const Rect a(0, 0, 10, 5);
    EXPECT_EQ(a.getMidX(), 5.0f);
    EXPECT_EQ(a.getMaxY(), 5.0f);
    // Unlike the queries above, the union sorts out negative sizes: the second rectangle covers x
    // 8 to 12 and y 6 to 8, so the result reaches (12, 8).
    EXPECT_EQ(a.unionWithRect(Rect(12, 8, -4, -2)), Rect(0, 0, 12, 8));
    Rect merged(0, 0, 2, 2);
    // Changes the rectangle in place: x now runs from 0 to 6 and y from -1 to 2, so the height is
    // 3.
    merged.merge(Rect(5, -1, 1, 1));
    EXPECT_EQ(merged, Rect(0, -1, 6, 3));
    // The tolerance lies between these two offsets: 1e-8 is taken as equal and 1e-6 is not.
    EXPECT_TRUE(Rect(0, 0, 1, 1).equals(Rect(1e-8f, 0, 1, 1)));
    EXPECT_FALSE(Rect(0, 0, 1, 1).equals(Rect(1e-6f, 0, 1, 1)));
}

}  // namespace
