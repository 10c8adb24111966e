#include "engine/mirel2d/mirel/renderer/triangle_clipping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mirel2d {
namespace {

#include "clipping_expectations.inc"

// The cut slivers within 0.05 of a line no longer than the rectangle's diagonal.
constexpr double kAreaTolerance = 0.05 * 128.1;

V3F_C4B_T2F corner(float x, float y) {
    V3F_C4B_T2F vertex;
    vertex.vertices = Vec3(x, y, 0);
    vertex.colors = Color4B(10, 20, 30, 40);
    vertex.texCoords = {x / 100.0f, 1.0f - y / 80.0f};
    return vertex;
}

// The 100 x 80 rectangle as a sprite's two triangles.
std::vector<V3F_C4B_T2F> rectangle() {
    const V3F_C4B_T2F tl = corner(0, 80), bl = corner(0, 0), tr = corner(100, 80), br = corner(100, 0);
    return {tl, bl, tr, tr, bl, br};
}

double areaOf(const std::vector<V3F_C4B_T2F>& list) {
    double area = 0;
    for (size_t i = 0; i + 3 <= list.size(); i += 3) {
        const Vec3& a = list[i].vertices;
        const Vec3& b = list[i + 1].vertices;
        const Vec3& c = list[i + 2].vertices;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
    }
    return area;
}

// Every vertex keeps the rectangle's texture mapping and its colour.
void expectMapped(const std::vector<V3F_C4B_T2F>& list) {
    for (const V3F_C4B_T2F& vertex : list) {
        EXPECT_NEAR(vertex.texCoords.u, vertex.vertices.x / 100.0f, 1e-5f);
        EXPECT_NEAR(vertex.texCoords.v, 1.0f - vertex.vertices.y / 80.0f, 1e-5f);
        EXPECT_EQ(vertex.colors, Color4B(10, 20, 30, 40));
    }
}

// Both sides of each half-plane cover what Shapely gives for the same rectangle, the slivers
// within the tolerances aside; a cut never turns a triangle over.
TEST(MirelTriangleClipping, HalfPlanesKeepShapelysAreasOnBothSides) {
    for (const HalfPlaneCase& c : kHalfPlaneCases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        std::vector<V3F_C4B_T2F> positive;
        std::vector<V3F_C4B_T2F> negative;
        clipTriangles(rectangle(), HalfPlane{c.a, c.b, c.c}, &positive, &negative);
        EXPECT_NEAR(areaOf(positive), c.positive, kAreaTolerance);
        EXPECT_NEAR(areaOf(negative), c.negative, kAreaTolerance);
        expectMapped(positive);
        expectMapped(negative);
        for (size_t i = 0; i + 3 <= positive.size(); i += 3) {
            const Vec3 &a = positive[i].vertices, &b = positive[i + 1].vertices, &d = positive[i + 2].vertices;
            EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), 0.0f);
        }
    }
}

// A rectangle inside the full one: the welded mesh covers Shapely's intersection, its indices
// stay in range and no two vertices lie within the weld distance.
TEST(MirelTriangleClipping, RectanglesWeldWhatTheyKeep) {
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
    ASSERT_TRUE(clipTrianglesToRect(rectangle(), Rect(20, 10, 50, 40), Rect(0, 0, 100, 80), &vertices, &indices));
    std::vector<V3F_C4B_T2F> expanded;
    for (uint16_t index : indices) {
        ASSERT_LT(index, vertices.size());
        expanded.push_back(vertices[index]);
    }
    EXPECT_NEAR(areaOf(expanded), kRectArea, kAreaTolerance);
    expectMapped(vertices);
    for (size_t i = 0; i < vertices.size(); ++i) {
        for (size_t j = i + 1; j < vertices.size(); ++j) {
            EXPECT_FALSE(std::fabs(vertices[i].vertices.x - vertices[j].vertices.x) < 0.05f &&
                         std::fabs(vertices[i].vertices.y - vertices[j].vertices.y) < 0.05f);
        }
    }

    // Outside the full rectangle nothing is left.
    ASSERT_TRUE(clipTrianglesToRect(rectangle(), Rect(200, 10, 50, 40), Rect(0, 0, 100, 80), &vertices, &indices));
    EXPECT_TRUE(indices.empty());
}

// Cleaning drops triangles with coinciding corners and merges two that form one triangle.
TEST(MirelTriangleClipping, CleaningDropsSliversAndMergesHalves) {
    std::vector<V3F_C4B_T2F> list = {corner(0, 0), corner(0.02f, 0.01f), corner(50, 50),
                                     // Two halves of the triangle (0, 0), (100, 0), (0, 80).
                                     corner(0, 0), corner(50, 40), corner(0, 80), corner(0, 0), corner(100, 0),
                                     corner(50, 40)};
    cleanTriangles(&list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NEAR(areaOf(list), 4000.0, 1e-3);
}

}  // namespace
}  // namespace mirel2d
