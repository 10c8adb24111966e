// Stage quads through the effect render method on the recording device: every pass of the
// material's technique draws the quads as two triangles each from one vertex buffer.
#include "engine/render/pipeline/effect_quad_drawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/device/device_params.h"
#include "engine/device/device_records.h"
#include "engine/material/effect_technique.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// One vertex as the test reads it back from the buffer, 24 bytes. The corners carry a fourth value
// after z, here 1.0f, which has no field in this layout, so a QuadVertex cannot be compared byte
// for byte.
struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

TEST(EffectQuadDrawerTest, EveryPassDrawsTheQuadsAsTriangles) {
    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    ASSERT_TRUE(device.Initialize(device::DeviceParams{}));
    material_test::StandInHost host{device, material_test::TechniqueFixtures()};
    material_test::StandInDrawHost drawHost{device};
    const auto technique = material_test::LoadSemanticTechnique(host, "gl/two_pass.zfx", "Main");
    ASSERT_NE(technique, nullptr);
    material_test::ParamMaterial material(technique.get());

    std::vector<QuadVertex> corners;
    // The values tell the vertices apart: x and the colour follow the quad, y and u the corner.
    // Quad 2, corner 3 has x 2, y 3 and u 0.75, so a vertex in the wrong place shows in the
    // comparison below.
    for (int quad = 0; quad < 3; ++quad) {
        for (int corner = 0; corner < 4; ++corner) {
            corners.push_back({float(quad), float(corner), 0.0f, 1.0f, 0xFF0000FFu + quad, 0.25f * corner, 0.5f});
        }
    }
    QuadDraw draw;
    draw.material = &material;
    draw.layout = kClipSpaceQuadLayout;
    draw.vertices = &corners;
    draw.generation = NewQuadGeneration();
    // Only the last two of the three quads are drawn, which separates what a draw covers from what
    // the buffer holds.
    draw.firstQuad = 1;
    draw.quadCount = 2;
    EffectQuadDrawer drawer(device);
    drawer.Draw(draw);

    ASSERT_EQ(device.draws.size(), 2u) << "one draw per pass";
    const device::StreamBoundState& streams = device.draws[0].streams;
    EXPECT_EQ(streams.primitiveType, device::PrimitiveType::TriangleList);
    EXPECT_EQ(streams.primitiveCount, 4u);
    // Six vertices of 24 bytes make an offset of 144; the first quad is skipped by the stream
    // offset although its vertices are in the buffer.
    EXPECT_EQ(streams.streams[0].offset, 6 * sizeof(Vertex)) << "from the second quad";
    auto* buffer = dynamic_cast<zubo::testing::RecordingVertexBuffer*>(streams.streams[0].buffer);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Bytes().size(), 18 * sizeof(Vertex)) << "the whole list, two triangles a quad";
    std::vector<Vertex> vertices(18);
    std::memcpy(vertices.data(), buffer->Bytes().data(), buffer->Bytes().size());
    // Both triangles of a quad start at corner 0 and share the diagonal to corner 2. Vertex 8, for
    // example, belongs to quad 1 and is its third entry, corner 2, so it must equal corners[6].
    const int expectedCorners[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 18; ++i) {
        const QuadVertex& source = corners[(i / 6) * 4 + expectedCorners[i % 6]];
        EXPECT_EQ(vertices[i].x, source.x) << i;
        EXPECT_EQ(vertices[i].y, source.y) << i;
        EXPECT_EQ(vertices[i].color, source.color) << i;
        EXPECT_EQ(vertices[i].u, source.u) << i;
    }

    // The same generation draws from the same buffer without writing it again; a new one writes it.
    const size_t updates = device.log->Count("VertexBuffer::Update");
    drawer.Draw(draw);
    EXPECT_EQ(device.log->Count("VertexBuffer::Update"), updates);
    // The corners are unchanged here, so the extra update comes from the new generation number
    // alone.
    draw.generation = NewQuadGeneration();
    drawer.Draw(draw);
    EXPECT_EQ(device.log->Count("VertexBuffer::Update"), updates + 1);

    // Released, the buffer goes back to the device; drawing the list again makes and writes a new one.
    const size_t made = device.log->Count("VertexBuffer::Init");
    EXPECT_EQ(device.log->Count("VertexBuffer::Destroy"), 0u);
    // The list itself names the buffer to give up; no generation is passed.
    drawer.Release(corners);
    EXPECT_EQ(device.log->Count("VertexBuffer::Destroy"), 1u);
    drawer.Draw(draw);
    EXPECT_EQ(device.log->Count("VertexBuffer::Init"), made + 1);
    // Two updates since the count was taken: one for the new generation, one for the buffer made
    // after the release, though the generation stayed the same.
    EXPECT_EQ(device.log->Count("VertexBuffer::Update"), updates + 2);
}

// The glow box: twelve white triangles closing the cube from -1 to 1, all wound outwards, so that the
// signed volume they enclose is the cube's 8; written once and drawn by every pass.
TEST(EffectQuadDrawerTest, TheBoxIsAClosedCubeWoundOutwards) {
    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    ASSERT_TRUE(device.Initialize(device::DeviceParams{}));
    material_test::StandInHost host{device, material_test::TechniqueFixtures()};
    material_test::StandInDrawHost drawHost{device};
    const auto technique = material_test::LoadSemanticTechnique(host, "gl/two_pass.zfx", "Main");
    ASSERT_NE(technique, nullptr);
    material_test::ParamMaterial material(technique.get());
    EffectQuadDrawer drawer(device);
    drawer.DrawBox(&material, {});
    drawer.DrawBox(&material, {});

    // Two boxes through a technique of two passes give four draws, yet the vertices are written
    // once.
    ASSERT_EQ(device.draws.size(), 4u) << "one draw per pass";
    EXPECT_EQ(device.log->Count("VertexBuffer::Update"), 1u);
    const device::StreamBoundState& streams = device.draws[0].streams;
    EXPECT_EQ(streams.primitiveType, device::PrimitiveType::TriangleList);
    EXPECT_EQ(streams.primitiveCount, 12u);
    auto* buffer = dynamic_cast<zubo::testing::RecordingVertexBuffer*>(streams.streams[0].buffer);
    ASSERT_NE(buffer, nullptr);
    // Box vertices hold no texture coordinates: 16 bytes each, 36 of them for 12 triangles.
    struct BoxVertex {
        float x, y, z;
        uint32_t color;
    };
    ASSERT_EQ(buffer->Bytes().size(), 36 * sizeof(BoxVertex));
    std::vector<BoxVertex> vertices(36);
    std::memcpy(vertices.data(), buffer->Bytes().data(), buffer->Bytes().size());
    double volume = 0.0;
    for (size_t i = 0; i < vertices.size(); i += 3) {
        const BoxVertex& a = vertices[i];
        const BoxVertex& b = vertices[i + 1];
        const BoxVertex& c = vertices[i + 2];
        // The signed volume of the tetrahedron from the origin to the triangle, a · (b × c) / 6.
        // Half a cube face gives 4 / 6, and twelve of them 8; one triangle wound the other way
        // would subtract its share and leave about 6.67.
        volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6.0;
    }
    // Sixths have no exact binary form, so the sum is compared with a few units of rounding
    // allowed.
    EXPECT_DOUBLE_EQ(volume, 8.0);
    for (const BoxVertex& vertex : vertices) {
        // With coordinates between -1 and 1, the sizes add up to 3 only at a corner; the middle of
        // an edge gives 2.
        EXPECT_EQ(std::abs(vertex.x) + std::abs(vertex.y) + std::abs(vertex.z), 3.0f) << "a corner";
        EXPECT_EQ(vertex.color, 0xFFFFFFFFu);
    }
}

}  // namespace
}  // namespace zubo::render
