/*
 * Builds quad, triangle, indexed and line meshes in pixel coordinates, draws them with OpenGL and
 * checks the top-left 256 x 256 pixels. Mesh prepares an empty mesh with its own colour, the test
 * fills it, and DrawAll uploads the vertices, collects the items the meshes hand to the renderer
 * and then draws those. Filled shapes are compared with a numpy raster of the same triangles.
 * Lines are checked by distance instead: lit pixels must lie close to a segment, and each segment
 * must have enough of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

#include "engine/gl/gl_constants.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/support/drawing_stand_in/solid_rect_method.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_renderer.h"

namespace zubo::render::testing {
namespace {

using namespace gl;

constexpr int kRegion = 256;
constexpr uint32_t kPositionColor = kLayoutPosition | kLayoutDiffuse;

// The current step: keeps the items in the order they are drawn.
class ItemRenderer final : public zubo::testing::NullRenderer {
public:
    // Keeps the pointer without owning it; the drawing itself waits until DrawAll walks the list.
    void AddRenderContext(RenderContext* item) override { items.push_back(item); }
    std::vector<RenderContext*> items;
};

// Meshes built in pixels from the top left, each filled by the drawing stand-in in its own colour.
class PrimitivesPixelsTest : public device::testing::DrawTest {
protected:
    struct Triangle {
        // Three corners as x, y pairs.
        std::array<float, 6> corners;
    };

    void TearDown() override {
        // The meshes go first, then the shared vertex buffers, and both before the base class
        // tears down its part.
        meshes.clear();
        VertexBufferMgr::Instance().ReleaseAll();
        DrawTest::TearDown();
    }

    // A mesh whose world matrix maps pixels to clip space, culling off, in a colour of whole fifths.
    Primitives& Mesh(uint32_t type, std::array<float, 3> color) {
        // Techniques and materials sit in deques because growing one at the end leaves references
        // valid; the material keeps the technique's address and the mesh is given the material's.
        auto& technique = techniques.emplace_back();
        technique.color = {color[0], color[1], color[2], 1.0f};
        auto& material = materials.emplace_back(&technique);
        Primitives& mesh = *meshes.emplace_back(std::make_unique<Primitives>(renderer, type, kPositionColor, 0));
        mesh.SetMaterial(&material);
        std::array<float, 16> world = RenderContext::kIdentityMatrix;
        // Pixel x becomes x * 2 / kWidth - 1, so 0 maps to -1 and kWidth to 1. The y scale is
        // negative, so pixel row 0 lands at the top, at clip y 1. A vertex with z 0 ends up at
        // depth 0.5.
        world[0] = 2.0f / kWidth;
        world[5] = -2.0f / kHeight;
        world[12] = -1.0f;
        world[13] = 1.0f;
        world[14] = 0.5f;
        mesh.SetWorldMatrix(world.data());
        const std::array<uint32_t, 4> noCulling{0, 0, 0, 0};
        mesh.SetRasterDesc(noCulling.data());
        return mesh;
    }

    // Draws every mesh in order through the stand-in.
    void DrawAll() {
        Clear();
        stand_in::SolidRectMethod method(Device());
        for (auto& mesh : meshes) {
            // The vertices are written to the CPU side by the tests, so they are uploaded before
            // the mesh is drawn.
            mesh->UploadStream(0);
            mesh->Draw(-1, -1);
        }
        // Items are not cleared here, so a second call in one test would draw the earlier ones
        // again.
        for (RenderContext* item : renderer.items) {
            method.Draw(*item);
        }
    }

    std::vector<uint8_t> Region() {
        std::vector<uint8_t> pixels(kRegion * kRegion * 4);
        // GL counts rows from the bottom, so the top 256 rows start at kHeight - kRegion. The rows
        // come back bottom first, and callers flip them with kRegion - 1 - y.
        GL.glReadPixels(0, kHeight - kRegion, kRegion, kRegion, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The region against numpy's picture of the triangles (each with r, g, b 0 to 255), pixel centres
    // on an edge left out.
    void ExpectPicture(const std::vector<std::pair<Triangle, std::array<float, 3>>>& triangles) {
        // The script gets the region's size and then nine floats per triangle: six for the corners
        // and three for the colour.
        std::vector<float> inputs = {kRegion, kRegion};
        for (const auto& [triangle, color] : triangles) {
            inputs.insert(inputs.end(), triangle.corners.begin(), triangle.corners.end());
            for (float channel : color) {
                inputs.push_back(channel * 255.0f);
            }
        }
        const std::vector<float> reference = numpy::RunReference("triangle_raster_reference.py", inputs);
        ASSERT_EQ(reference.size(), static_cast<size_t>(kRegion * kRegion * 4));
        const std::vector<uint8_t> pixels = Region();
        int compared = 0;
        int wrong = 0;
        for (int y = 0; y < kRegion; ++y) {
            for (int x = 0; x < kRegion; ++x) {
                const float* expected = &reference[(y * kRegion + x) * 4];
                // A zero in the reference's fourth channel marks a pixel to be skipped.
                if (expected[3] == 0.0f) {
                    continue;
                }
                const uint8_t* actual = &pixels[((kRegion - 1 - y) * kRegion + x) * 4];
                ++compared;
                for (int c = 0; c < 3; ++c) {
                    // Colours in whole fifths are multiples of 51 as bytes (0.4 gives 102), so
                    // they are compared without a tolerance. The count is of channels, and the
                    // first five differences are printed.
                    if (actual[c] != static_cast<uint8_t>(expected[c]) && wrong++ < 5) {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << " is " << int(actual[c])
                                      << ", numpy says " << expected[c];
                    }
                }
            }
        }
        // Guards against a reference that marks nearly everything as skipped, which would pass
        // with nothing compared: more than 32768 of the 65536 pixels have to count.
        EXPECT_GT(compared, kRegion * kRegion / 2);
        EXPECT_EQ(wrong, 0);
    }

    ItemRenderer renderer;
    std::deque<stand_in::StandInTechnique> techniques;
    std::deque<stand_in::StandInMaterial> materials;
    std::vector<std::unique_ptr<Primitives>> meshes;
};

TEST_F(PrimitivesPixelsTest, RectanglesAndTrianglesEqualNumpysPicture) {
    // A fixed seed keeps the shapes the same from run to run with a given standard library.
    std::mt19937 random(46);
    std::uniform_real_distribution<float> place(4.0f, 250.0f);
    std::vector<std::pair<Triangle, std::array<float, 3>>> expected;

    const std::array<float, 3> red{1.0f, 0.2f, 0.4f};
    Primitives& rects = Mesh(kPrimitiveQuadList, red);
    rects.Create(4, -1, 0, true);
    for (uint32_t quad = 0; quad < 4; ++quad) {
        float x0 = place(random), x1 = place(random), y0 = place(random), y1 = place(random);
        // The random corners are sorted so that left <= right and top <= bottom.
        const RectF rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        rects.SetRect(quad, rect, 0xFFFFFFFF, nullptr);
        // Drawn half a pixel up and left: two triangles (left top, right top, left bottom) and
        // (left bottom, right top, right bottom).
        const float l = rect.left - 0.5f, t = rect.top - 0.5f, r = rect.right - 0.5f, b = rect.bottom - 0.5f;
        // The shapes overlap, so the expected list follows the drawing order: mesh by mesh, and
        // within a mesh by primitive.
        expected.push_back({{{l, t, r, t, l, b}}, red});
        expected.push_back({{{l, b, r, t, r, b}}, red});
    }

    const std::array<float, 3> green{0.2f, 0.8f, 0.0f};
    Primitives& triangles = Mesh(kPrimitiveTriangleList, green);
    triangles.Create(6, -1, 0, false);
    for (uint32_t t = 0; t < 6; ++t) {
        Triangle triangle;
        for (float& value : triangle.corners) {
            value = place(random);
        }
        const auto& c = triangle.corners;
        // Unlike the rectangles above, the corners are expected exactly where they were given,
        // with no half-pixel shift.
        triangles.SetTriangle(t, {c[0], c[1], 0}, {c[2], c[3], 0}, {c[4], c[5], 0}, 0xFFFFFFFF);
        expected.push_back({triangle, green});
    }

    // Indexed triangles: a fan of three over four shared corners.
    const std::array<float, 3> blue{0.0f, 0.4f, 1.0f};
    Primitives& shared = Mesh(kPrimitiveTriangleList, blue);
    // Two triangles over four vertices; both use the edge from corner 0 to corner 2.
    shared.Create(2, 4, 0, true);
    const std::array<Vector3, 4> corners{
        {{30.3f, 150.2f, 0}, {120.7f, 170.1f, 0}, {140.2f, 240.6f, 0}, {20.4f, 230.9f, 0}}};
    for (uint32_t v = 0; v < 4; ++v) {
        shared.SetVertexPosColor(v, corners[v], nullptr);
    }
    shared.SetPrimitiveIndices(0, 0, 1, 2, 0);
    shared.SetPrimitiveIndices(1, 0, 2, 3, 0);
    // DrawAll uploads vertex stream 0 but makes no call for the indices, so they are sent here
    // once both triangles are set.
    shared.UploadIndices();
    for (const auto& [a, b, c] : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        expected.push_back(
            {{{corners[a].x, corners[a].y, corners[b].x, corners[b].y, corners[c].x, corners[c].y}}, blue});
    }

    DrawAll();
    ExpectPicture(expected);
}

// Distance from the point to the segment.
float Distance(float px, float py, const std::array<float, 4>& s) {
    const float dx = s[2] - s[0], dy = s[3] - s[1];
    // Projects the point on the segment and clamps to its ends. For (0, 0) to (10, 0) and the
    // point (13, 4), 130 / 100 clamps to 1, and the distance is hypot(3, 4) = 5 from the end. The
    // segment must have a length, as its square is the divisor.
    const float along = std::clamp(((px - s[0]) * dx + (py - s[1]) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - s[0] - along * dx, py - s[1] - along * dy);
}

TEST_F(PrimitivesPixelsTest, LinesStayWithinHalfAPixelOfTheirSegments) {
    std::mt19937 random(64);
    std::uniform_int_distribution<int> place(4, 250);
    std::vector<std::array<float, 4>> segments;
    Primitives& lines = Mesh(kPrimitiveLineList, {1.0f, 1.0f, 1.0f});
    lines.Create(8, -1, 0, false);
    for (uint32_t line = 0; line < 8; ++line) {
        // Endpoints on pixel centres.
        const std::array<float, 4> s{place(random) + 0.5f, place(random) + 0.5f, place(random) + 0.5f,
                                     place(random) + 0.5f};
        lines.SetLineXYZ(line, s[0], s[1], 0, s[2], s[3], 0, 0xFFFFFFFF);
        segments.push_back(s);
    }
    Primitives& outline = Mesh(kPrimitiveLineList, {1.0f, 1.0f, 1.0f});
    outline.Create(4, -1, 0, false);
    const RectF rect{40.5f, 60.5f, 200.5f, 180.5f};
    outline.SetRectLines(rect, 0xFFFFFFFF);
    // The outline's four sides in order around the rectangle, on the corners as given:
    // SetRectLines is expected not to shift them as SetRect does.
    segments.push_back({rect.left, rect.top, rect.right, rect.top});
    segments.push_back({rect.right, rect.top, rect.right, rect.bottom});
    segments.push_back({rect.right, rect.bottom, rect.left, rect.bottom});
    segments.push_back({rect.left, rect.bottom, rect.left, rect.top});

    DrawAll();
    const std::vector<uint8_t> pixels = Region();
    // Counted per segment, so a pixel where two lines cross counts for both.
    std::vector<int> near(segments.size(), 0);
    int lit = 0;
    for (int y = 0; y < kRegion; ++y) {
        for (int x = 0; x < kRegion; ++x) {
            // The lines are white, so the red byte alone tells whether a pixel was drawn.
            if (pixels[((kRegion - 1 - y) * kRegion + x) * 4] == 0) {
                continue;
            }
            ++lit;
            float nearest = 1e9f;
            for (size_t s = 0; s < segments.size(); ++s) {
                const float distance = Distance(x + 0.5f, y + 0.5f, segments[s]);
                nearest = std::min(nearest, distance);
                // The small extra allows for float rounding of a distance that is exactly half a
                // pixel.
                near[s] += distance <= 0.5f + 1e-4f ? 1 : 0;
            }
            EXPECT_LE(nearest, 0.5f + 1e-4f) << "pixel (" << x << ", " << y << ")";
        }
    }
    // Each segment is drawn: a pixel for every step along its longer axis but the last.
    for (size_t s = 0; s < segments.size(); ++s) {
        // The outline's top side runs from x 40.5 to 200.5, so it needs at least 160 pixels near
        // it; its right side, 120 high, needs 120.
        const float steps =
            std::max(std::fabs(segments[s][2] - segments[s][0]), std::fabs(segments[s][3] - segments[s][1]));
        EXPECT_GE(near[s], static_cast<int>(steps)) << "segment " << s;
    }
    EXPECT_GT(lit, 0);
}

}  // namespace
}  // namespace zubo::render::testing
