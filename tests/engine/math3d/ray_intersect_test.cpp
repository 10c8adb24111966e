// The picking's small shape tests: ray against triangle, ray against box, point against segment.
#include <gtest/gtest.h>

#include <limits>

#include "engine/math3d/ray_intersect.h"
#include "engine/math3d/segment.h"

namespace zubo::math3d {
namespace {

// The ray is an origin and an extent, so t is a fraction of the way from one end to the other. On
// input t is the limit, and on a hit it becomes the crossing. For "on an edge", z runs from 1 to
// -3 and meets 0 at 1/4.
TEST(RayIntersectTriangle, TheCasesOfTheRules) {
    // The triangle's normal (b − a) × (c − a) points along +z.
    const Vector3 a(0.0f, 0.0f, 0.0f), b(1.0f, 0.0f, 0.0f), c(0.0f, 1.0f, 0.0f);
    // "Ending on the plane" would cross at exactly t = 1, the limit, and is expected to miss.
    // "Past the range" crosses at 0.5, beyond its limit of 0.4.
    const struct {
        const char* label;
        Vector3 from, to;
        bool cull;
        float t;
        bool hit;
        float u;
    } cases[] = {
        {"front", {0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, -1.0f}, true, 1.0f, true, 0.5f},
        {"front without culling", {0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, -1.0f}, false, 1.0f, true, 0.5f},
        {"behind, culled", {0.2f, 0.2f, -1.0f}, {0.2f, 0.2f, 1.0f}, true, 1.0f, false, 0.0f},
        {"behind, not culled", {0.2f, 0.2f, -1.0f}, {0.2f, 0.2f, 1.0f}, false, 1.0f, true, 0.5f},
        {"ending on the plane", {0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, 0.0f}, false, 1.0f, false, 0.0f},
        {"in the plane", {-1.0f, 0.2f, 0.0f}, {2.0f, 0.2f, 0.0f}, false, 1.0f, false, 0.0f},
        {"beside", {2.0f, 2.0f, 1.0f}, {2.0f, 2.0f, -1.0f}, false, 1.0f, false, 0.0f},
        {"on an edge", {0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, -3.0f}, true, 1.0f, true, 0.25f},
        {"past the range", {0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, -1.0f}, true, 0.4f, false, 0.0f},
    };
    for (const auto& c0 : cases) {
        // A fresh copy for each case, since the call writes its result into t.
        float t = c0.t;
        EXPECT_EQ(RayIntersectTriangle({c0.from, c0.to - c0.from}, a, b, c, t, c0.cull), c0.hit) << c0.label;
        // On a miss t must keep the limit passed in, so one t can be carried through many
        // triangles to find the nearest.
        EXPECT_FLOAT_EQ(t, c0.hit ? c0.u : c0.t) << c0.label;
    }
}

TEST(RayIntersectBox, EntryParameterAndItsLimits) {
    const BoundingBox box = BoundingBox::FromCenter(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f));
    // The box spans -1 to 1 on each axis. "Through" enters at x = -1, (-1 + 3) / 6 = 2/6, which
    // also exceeds the 0.25 limit of "past the range". From inside, the entry is (-1 - 0.5) / 4,
    // so a hit can carry a negative t.
    const struct {
        const char* label;
        Vector3 origin, extent;
        float t;
        bool hit;
        float entry;
    } cases[] = {
        {"through", {-3.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, 1.0f, true, 2.0f / 6.0f},
        // Inside: the entry lies behind the origin.
        {"from inside", {0.5f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, 1.0f, true, -1.5f / 4.0f},
        {"too short", {-3.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, 1.0f, false, 0.0f},
        {"away", {3.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, 1.0f, false, 0.0f},
        {"beside, parallel", {-3.0f, 2.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, 1.0f, false, 0.0f},
        {"past the range", {-3.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, 0.25f, false, 0.0f},
    };
    for (const auto& c : cases) {
        float t = c.t;
        EXPECT_EQ(RayIntersectBox(c.origin, c.extent, box, t), c.hit) << c.label;
        // On a miss t is not compared, so this test fixes no value for it.
        if (c.hit) {
            EXPECT_NEAR(t, c.entry, 1e-6f) << c.label;
        }
    }
}

TEST(SegmentDistance, ClampedToTheEndsOrAlongTheLine) {
    const Segment segment{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    // The projection is a fraction of the segment's length: x = 1 on a length of 2 is 0.5.
    EXPECT_FLOAT_EQ(Segment::ProjectPoint(segment, Vector3(1.0f, 5.0f, 0.0f)), 0.5f);
    // The point (-3, 4, 0) lies before the start: clamped, its distance is to the origin, √(9 +
    // 16) = 5, while the endless line passes 4 away. (5, 0, 4) does the same beyond the other end.
    const struct {
        Vector3 point;
        float clamped, line;
    } cases[] = {
        {{1.0f, 3.0f, 0.0f}, 3.0f, 3.0f},
        {{-3.0f, 4.0f, 0.0f}, 5.0f, 4.0f},
        {{5.0f, 0.0f, 4.0f}, 5.0f, 4.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Segment::DistanceToPoint(segment, c.point, true), c.clamped);
        EXPECT_FLOAT_EQ(Segment::DistanceToPoint(segment, c.point, false), c.line);
    }
}

}  // namespace
}  // namespace zubo::math3d
