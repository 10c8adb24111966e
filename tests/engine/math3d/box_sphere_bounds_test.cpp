/*
 * Checks a bounding record that holds a centre, box half extents and a sphere radius, where the
 * box and the sphere are tested separately and need not agree. Containment and face crossing look
 * at the box, the near-sphere test looks at the radius, and building from points or merging
 * changes the box and leaves the radius alone. The text form fills all three fields or, on
 * failure, none of them. Most tests start from one unit box and run a table of cases against it.
 */
#include "engine/math3d/box_sphere_bounds.h"

#include <gtest/gtest.h>

#include <string>

namespace zubo::math3d {
namespace {

// The radius of 1.5 is less than the corner distance of about 1.73, so the corners stick out of
// the sphere. A query that used the wrong one of the two shapes gives a different answer there:
// Contains accepts (1, -1, 1) although it lies outside the sphere.
BoxSphereBounds UnitBox() {
    BoxSphereBounds box;
    box.halfExtents = {1, 1, 1};
    box.radius = 1.5f;
    return box;
}

TEST(BoxSphereBoundsTest, ContainsIsInclusive) {
    const BoxSphereBounds box = UnitBox();
    EXPECT_TRUE(box.Contains({0, 0, 0}));
    EXPECT_TRUE(box.Contains({1, -1, 1}));
    EXPECT_FALSE(box.Contains({1.001f, 0, 0}));
    EXPECT_FALSE(box.Contains({0, 0, -1.001f}));
}

TEST(BoxSphereBoundsTest, SegmentsCrossingFaces) {
    const BoxSphereBounds box = UnitBox();
    struct Case {
        Segment segment;
        bool crosses;
    };
    // A segment is an origin and a direction, not two end points: {-2, 0, 0} with {4, 0, 0} ends
    // at x = 2. It counts as crossing when it meets a face's plane strictly inside that face. The
    // slanted case reaches x = -1 a quarter of the way along, at y = -1.5 + 0.75 = -0.75, and
    // crosses; the edge case arrives there at y = -1, on the border, and does not.
    const Case cases[] = {
        {{{-2, 0, 0}, {4, 0, 0}}, true},          {{{-2, 0, 0}, {0.5f, 0, 0}}, false},
        {{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, false},                                    // wholly inside
        {{{0, 0, 0}, {2, 0, 0}}, true},                                              // leaves through x = +1
        {{{0, 5, 0}, {0, -10, 0}}, true},         {{{-2, 2, 0}, {4, 0, 0}}, false},  // passes above
        {{{-2, 1, 0}, {4, 0, 0}}, false},         // grazes the top face: not strictly inside
        {{{-2, -1.5f, 0.5f}, {4, 3, 0}}, true},   // slanted through the middle
        {{{-2, -2, 0.5f}, {4, 4, 0}}, false},     // through two edges only
        {{{-1, 0, 0}, {0.00001f, 0, 0}}, false},  // too short in x to count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.IntersectsSegment(c.segment), c.crosses)
            << c.segment.origin.x << "," << c.segment.origin.y << " + " << c.segment.direction.x;
    }
}

TEST(BoxSphereBoundsTest, SegmentsNearTheSphere) {
    const BoxSphereBounds box = UnitBox();
    struct Case {
        Segment segment;
        bool hits;
    };
    // The point of the segment nearest the centre is found first, held between origin and end, and
    // its distance must be less than the radius. Without a length there is no position along the
    // segment to solve for, so the origin decides: (1, 1, 0) is 1.41 away and hits, (2, 2, 0) is
    // 2.83 away and does not.
    const Case cases[] = {
        {{{-5, 1, 0}, {10, 0, 0}}, true},      // nearest point inside the segment, distance 1
        {{{-5, 1.5f, 0}, {10, 0, 0}}, false},  // exactly at the radius: not closer
        {{{2, 0, 0}, {5, 0, 0}}, false},       // clamped to the origin, distance 2
        {{{-5, 0, 0}, {4.0f, 0, 0}}, true},    // clamped to the end at distance 1
        {{{1, 1, 0}, {0, 0, 0}}, true},        // no length: the origin itself
        {{{2, 2, 0}, {0, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.SegmentHitsSphere(c.segment), c.hits) << c.segment.origin.x << "," << c.segment.origin.y;
    }
}

TEST(BoxSphereBoundsTest, SetFromPointsAndMerge) {
    BoxSphereBounds box = UnitBox();
    const Vector3 single[] = {{1, 2, 3}};
    box.SetFromPoints(single, 1);
    EXPECT_EQ(box.center, Vector3(1, 2, 3));
    EXPECT_EQ(box.halfExtents, Vector3());
    EXPECT_EQ(box.radius, 1.5f);

    const Vector3 points[] = {{1, 2, 3}, {-1, 4, 3}, {0, 0, 7}};
    // The box spans the smallest and largest coordinate per axis, here (-1, 0, 3) to (1, 4, 7), so
    // the centre is their midpoint (0, 2, 5) and not the average of the points.
    box.SetFromPoints(points, 3);
    EXPECT_EQ(box.center, Vector3(0, 2, 5));
    EXPECT_EQ(box.halfExtents, Vector3(1, 2, 2));

    // No points: nothing to enclose, the record stays.
    box.SetFromPoints(points, 0);
    box.SetFromPoints(nullptr, 3);
    EXPECT_EQ(box.center, Vector3(0, 2, 5));

    BoxSphereBounds other;
    other.center = {4, 2, 5};
    other.halfExtents = {1, 1, 1};
    other.radius = 9;
    // In x the boxes cover -1 to 1 and 3 to 5; together that is -1 to 5, hence centre 2 and half
    // extent 3. In y and z the other box lies within this one, so nothing changes. The other
    // record's radius of 9 is not taken over.
    box.Merge(other);
    EXPECT_EQ(box.center, Vector3(2, 2, 5));
    EXPECT_EQ(box.halfExtents, Vector3(3, 2, 2));
    EXPECT_EQ(box.radius, 1.5f);
}

TEST(BoxSphereBoundsTest, ParseTextForm) {
    BoxSphereBounds box;
    ASSERT_TRUE(box.Parse("(1,2,3),(4,5,6),7"));
    EXPECT_EQ(box.center, Vector3(1, 2, 3));
    EXPECT_EQ(box.halfExtents, Vector3(4, 5, 6));
    EXPECT_EQ(box.radius, 7.0f);
    // Spaces before a number are skipped, exponents are read, a piece that is no number counts as
    // 0, and a negative radius is accepted.
    ASSERT_TRUE(box.Parse("(-1.5, 2e1,0),(0.25,x,3),-8.5"));
    EXPECT_EQ(box.center, Vector3(-1.5f, 20, 0));
    EXPECT_EQ(box.halfExtents, Vector3(0.25f, 0, 3));
    EXPECT_EQ(box.radius, -8.5f);

    const BoxSphereBounds before = box;
    const std::string longPiece(100, '1');
    const std::string failures[] = {
        "(1,2,3),(4,5,6,7",  // no second ')'
        "(1,2,3)",           // ends after the centre
        "(1,2,3),",          // ends while skipping
        "",                  //
        "(1,2,3),(4,5,6)",   // nothing left to skip to the radius
        "(" + longPiece + ",2,3),(4,5,6),7",
        "(1,2,3),(4,5,6)," + longPiece,
    };
    // Several of these texts fail only after a complete centre has been read, so the fields may be
    // stored only once the whole text has parsed.
    for (const std::string& text : failures) {
        EXPECT_FALSE(box.Parse(text.c_str())) << text;
        EXPECT_EQ(box.center, before.center);
        EXPECT_EQ(box.halfExtents, before.halfExtents);
        EXPECT_EQ(box.radius, before.radius);
    }
    // 99 characters is the longest piece accepted here, against 100 in the failures above. Only
    // the return value is tested, since that many digits exceed the range of a float.
    EXPECT_TRUE(box.Parse(("(" + std::string(99, '1') + ",2,3),(4,5,6),7").c_str()));
    EXPECT_FALSE(box.Parse(nullptr));
}

}  // namespace
}  // namespace zubo::math3d
