#include "engine/mirel2d/spine/skeleton_clipping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/spine/skeleton.h"
#include "tests/engine/mirel2d/spine/kit_fixtures.h"

namespace spine {
namespace {

#include "skeleton_expectations.inc"

float AreaOf(const std::vector<float>& positions, const std::vector<uint16_t>& triangles) {
    float area = 0.0f;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const float* a = &positions[2 * triangles[t]];
        const float* b = &positions[2 * triangles[t + 1]];
        const float* c = &positions[2 * triangles[t + 2]];
        area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2.0f;
    }
    return area;
}

// One triangle as three vertices of six floats (position x, y, then four more, u and v at 4 and 5),
// as the skeleton nodes lay their vertices out.
std::vector<float> Vertices(const std::vector<float>& corners) {
    std::vector<float> out;
    for (size_t k = 0; k < 3; ++k) {
        const float x = corners[2 * k];
        const float y = corners[2 * k + 1];
        // Texture coordinates an affine function of the position, so that cut points can be checked.
        out.insert(out.end(), {x, y, 0.0f, 0.0f, 0.01f * x + 0.5f, 0.02f * y - 0.25f});
    }
    return out;
}

class SkeletonClippingTest : public ::testing::Test {
protected:
    SkeletonClippingTest() : data(rig.readJson("clip.json")), skeleton(*data) { skeleton.updateWorldTransform(); }

    Slot& slot(const std::string& name) { return *skeleton.getSlots()[static_cast<size_t>(data->findSlot(name))]; }
    ClippingAttachment* clipOf(const std::string& name) {
        return static_cast<ClippingAttachment*>(slot(name).attachment);
    }

    testing::RigAtlas rig;
    std::unique_ptr<SkeletonData> data;
    Skeleton skeleton;
    SkeletonClipping clipping;
    const uint16_t triangle[3] = {0, 1, 2};
};

// Random triangles cut by a convex and a concave polygon cover what Shapely's intersection
// covers; every flag combination of the bounded variant agrees with the plain cut, and cut points
// keep the texture coordinates of where they lie.
TEST_F(SkeletonClippingTest, ClippedAreasMatchShapely) {
    const uint32_t flagSets[] = {2, 4, 8, 2 | 4 | 8};
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(::testing::Message() << c.slot << " " << c.corners[0] << "," << c.corners[1]);
        ASSERT_GT(clipping.clipStart(slot(c.slot), clipOf(c.slot)), 0);
        ASSERT_TRUE(clipping.isClipping());
        std::vector<float> vertices = Vertices(c.corners);
        clipping.clipTriangles(vertices.data(), 18, triangle, 3, vertices.data() + 4, 6);
        const float plain = AreaOf(clipping.getClippedVertices(), clipping.getClippedTriangles());
        EXPECT_NEAR(plain, c.area, 1e-3f * std::max(1.0f, c.area));
        const std::vector<float>& points = clipping.getClippedVertices();
        const std::vector<float>& uvs = clipping.getClippedUVs();
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            EXPECT_NEAR(uvs[i], 0.01f * points[i] + 0.5f, 1e-4f);
            EXPECT_NEAR(uvs[i + 1], 0.02f * points[i + 1] - 0.25f, 1e-4f);
        }
        float minX = std::min({c.corners[0], c.corners[2], c.corners[4]});
        float maxX = std::max({c.corners[0], c.corners[2], c.corners[4]});
        float minY = std::min({c.corners[1], c.corners[3], c.corners[5]});
        float maxY = std::max({c.corners[1], c.corners[3], c.corners[5]});
        const Bounds bounds{minX, minY, maxX, maxY};
        for (uint32_t flags : flagSets) {
            clipping.clipTriangles(vertices.data(), 18, triangle, 3, vertices.data() + 4, 6, &bounds, flags);
            EXPECT_NEAR(AreaOf(clipping.getClippedVertices(), clipping.getClippedTriangles()), plain,
                        1e-3f * std::max(1.0f, plain))
                << "flags " << flags;
        }
        clipping.clipEnd(slot(c.slot));
        EXPECT_FALSE(clipping.isClipping());
    }
}

// A clip runs from its slot to its end slot; a second clip does not start inside it; fewer than
// three points clip nothing; an index past the vertices is skipped.
TEST_F(SkeletonClippingTest, ClipSpansAndFaults) {
    EXPECT_EQ(clipping.clipStart(slot("convex"), clipOf("convex")), 5);
    EXPECT_EQ(clipping.clipStart(slot("concave"), clipOf("concave")), 0);
    clipping.clipEnd(slot("concave"));
    EXPECT_TRUE(clipping.isClipping()) << "not the running clip's end slot";
    const std::vector<float> corners = {0, 0, 5, -5, 6, 6};
    std::vector<float> vertices = Vertices(corners);
    const uint16_t outside[3] = {0, 1, 3};
    clipping.clipTriangles(vertices.data(), 18, outside, 3, vertices.data() + 4, 6);
    EXPECT_TRUE(clipping.getClippedTriangles().empty());
    clipping.clipEnd();
    EXPECT_FALSE(clipping.isClipping());
    // A polygon that crosses itself clips by what its ears cover, and ends.
    ClippingAttachment bowTie("bow tie");
    bowTie.vertices = {0, 0, 20, 20, 20, 0, 0, 20};
    bowTie.worldVerticesLength = 8;
    EXPECT_EQ(clipping.clipStart(slot("convex"), &bowTie), 4);
    clipping.clipTriangles(vertices.data(), 18, triangle, 3, vertices.data() + 4, 6);
    clipping.clipEnd();
    ClippingAttachment line("line");
    line.vertices = {0, 0, 10, 10};
    line.worldVerticesLength = 4;
    EXPECT_EQ(clipping.clipStart(slot("convex"), &line), 0);
    EXPECT_FALSE(clipping.isClipping());
}

}  // namespace
}  // namespace spine
