/*
 * Builds cones, spheres and lathes through the fixture's Make and compares their vertices and
 * indices with arrays computed by a numpy script. The tests flatten the mesh's vertex values into
 * floats, read its indices through Indices and pass both to ExpectShape, which runs the script
 * with the same parameters. The first script argument is 0 for the cone, 1 for the spheres and 2
 * for the lathe. Other checks cover triangle counts, rebuilding a mesh, and the layouts, primitive
 * types and profile lengths that the builders refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/primitives/primitive_counts.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/render/primitives/primitives_test_support.h"

namespace zubo::render::testing {
namespace {

// Built shapes against numpy's (fixtures/shapes_reference.py): vertex values within a float's
// rounding, indices equal.
class PrimitivesShapesTest : public PrimitivesFixture {
protected:
    // The reference is one flat array: the number of vertex values, those values, then the
    // indices. With 27 values, the indices start at element 28. The ASSERT macros return from this
    // helper alone, so the calling test carries on after a mismatch in size.
    void ExpectShape(const std::vector<float>& arguments, const std::vector<float>& vertices,
                     const std::vector<uint16_t>& indices) {
        const std::vector<float> reference = numpy::RunReference("shapes_reference.py", arguments);
        ASSERT_FALSE(reference.empty());
        const auto count = static_cast<size_t>(reference[0]);
        ASSERT_EQ(vertices.size(), count);
        for (size_t i = 0; i < count; ++i) {
            // The tolerance is relative for large values and absolute near zero: 2e-6 for a
            // reference of 0, 4e-6 for a reference of 1.
            EXPECT_NEAR(vertices[i], reference[1 + i], 2e-6f * (1.0f + std::fabs(reference[1 + i]))) << "value " << i;
        }
        ASSERT_EQ(indices.size(), reference.size() - 1 - count);
        for (size_t i = 0; i < indices.size(); ++i) {
            // A float holds every 16-bit integer exactly, so comparing for equality is sound here.
            EXPECT_EQ(indices[i], reference[1 + count + i]) << "index " << i;
        }
    }

    static std::vector<uint16_t> Indices(Primitives& mesh) {
        uint16_t* data = nullptr;
        mesh.GetIndexData(&data);
        return std::vector<uint16_t>(data, data + mesh.GetIndexCount());
    }
};

TEST_F(PrimitivesShapesTest, ConeMatchesNumpy) {
    Primitives& cone = Make(kPrimitiveTriangleList, kLayoutPosition);
    ASSERT_TRUE(cone.BuildCone(7));
    EXPECT_EQ(cone.GetDrawCount(), 14u);
    const auto* data = static_cast<const float*>(cone.GetVertex(0));
    // Seven segments give 7 + 2 = 9 vertices. A position-only layout packs three floats a vertex,
    // so 27 floats can be read in a row from vertex 0.
    ExpectShape({0, 7}, std::vector<float>(data, data + 9 * 3), Indices(cone));
}

TEST_F(PrimitivesShapesTest, ConeRefusesOtherLayoutsAndTypes) {
    Primitives& colored = Make(kPrimitiveTriangleList, kLayoutPosition | kLayoutDiffuse);
    EXPECT_FALSE(colored.BuildCone(7));
    Primitives& lines = Make(kPrimitiveLineList, kLayoutPosition);
    EXPECT_FALSE(lines.BuildCone(7));
    Primitives& fan = Make(kPrimitiveTriangleFan, kLayoutPosition);
    EXPECT_FALSE(fan.BuildSphere(1, 8, 8, 0, false, 0, false));
    // A refused build must leave the mesh without a vertex buffer, not half made.
    EXPECT_EQ(colored.GetVertexFormat(), nullptr);
    EXPECT_EQ(lines.GetVertexFormat(), nullptr);
    EXPECT_EQ(fan.GetVertexFormat(), nullptr);
}

TEST_F(PrimitivesShapesTest, SpheresMatchNumpy) {
    // Open and closed, a cut-off cap with a faded rim (the sky dome's first mesh) and a whole one.
    struct Case {
        float radius;
        int32_t rings, segments, first;
        bool closed;
        float yOffset;
        bool fade;
    };
    const Case cases[] = {{1.0f, 40, 16, 29, true, std::cos(0.8639f), true}, {2.0f, 6, 5, 0, false, 0.25f, false}};
    for (const Case& c : cases) {
        Primitives& sphere = Make(kPrimitiveTriangleList, kLayoutPosition | kLayoutNormal | kLayoutDiffuse | 0x100);
        ASSERT_TRUE(sphere.BuildSphere(c.radius, c.rings, c.segments, c.first, c.closed, c.yOffset, c.fade));
        // Rings before the first one are left out: 40 - 29 = 11 rows of 16 segments make 2 * 11 *
        // 16 = 352 triangles.
        const uint32_t rows = static_cast<uint32_t>(c.rings - c.first);
        EXPECT_EQ(sphere.GetDrawCount(), 2 * rows * static_cast<uint32_t>(c.segments));
        std::vector<float> values;
        for (uint32_t v = 0; v < sphere.GetVertexCount(); ++v) {
            const auto* vertex = static_cast<const float*>(sphere.GetVertex(v));
            uint32_t color = 0;
            sphere.GetColor(&color, v);
            values.insert(values.end(), vertex, vertex + 6);
            // Float 6 of the vertex is the packed colour, so it is skipped here and read through
            // GetColor. Its top byte, the alpha, carries the fade; the texture pair follows at
            // floats 7 and 8.
            values.insert(values.end(), {vertex[7], vertex[8], static_cast<float>(color >> 24)});
        }
        ExpectShape(
            {1, c.radius, float(c.rings), float(c.segments), float(c.first), float(c.closed), c.yOffset, float(c.fade)},
            values, Indices(sphere));
    }
}

TEST_F(PrimitivesShapesTest, LatheMatchesNumpyWithTheSkyDomesProfile) {
    const std::vector<float> heights = {0.292893f,  0.270271f,   0.247649f,   0.193397f,   0.139145f, 0.0848932f,
                                        0.0393442f, 0.00258923f, -0.0196068f, -0.0418028f, -1.70711f};
    const std::vector<float> radii = {0.0f,      0.135f,    0.27f,   0.4f,      0.5f, 0.568f,
                                      0.622999f, 0.664704f, 0.6875f, 0.678457f, 0.0f};
    Primitives& lathe = Make(kPrimitiveTriangleList, kLayoutPosition | kLayoutNormal | kLayoutDiffuse);
    ASSERT_TRUE(lathe.BuildLathe(heights.data(), radii.data(), 11, 24));
    // The profile's first and last radii are 0, so those points are one vertex each and the nine
    // between are rings of 24. The two end fans have 24 triangles each and the eight bands between
    // rings 48 each: 48 + 384 = 432.
    EXPECT_EQ(lathe.GetVertexCount(), 9u * 24 + 2);
    EXPECT_EQ(lathe.GetDrawCount(), 2u * 9 * 24);
    std::vector<float> arguments = {2, 11, 24};
    arguments.insert(arguments.end(), heights.begin(), heights.end());
    arguments.insert(arguments.end(), radii.begin(), radii.end());
    ExpectShape(arguments, lathe.GetLatheValues(), Indices(lathe));
    // A mesh built again holds the new shape's values, not both.
    const std::vector<float> built = lathe.GetLatheValues();
    ASSERT_TRUE(lathe.BuildLathe(heights.data(), radii.data(), 11, 24));
    EXPECT_EQ(lathe.GetLatheValues(), built);
    // A profile of two points is too short and is refused.
    EXPECT_FALSE(lathe.BuildLathe(heights.data(), radii.data(), 2, 24));
}

}  // namespace
}  // namespace zubo::render::testing
