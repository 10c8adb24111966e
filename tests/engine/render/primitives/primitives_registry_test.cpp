/*
 * Checks how meshes and their registry behave when device buffers are missing, released, restored
 * or left over at shutdown, and how their memory is reported. The fixture's device can be told to
 * refuse buffers, while its renderer and log record what the meshes hand over and complain about.
 * Most tests create a mesh, change the device's answers and then see whether Draw adds an item.
 * The last one goes through a Renderer that has been given the registry as its manager.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/d3d_device.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/render/primitives/primitives_test_support.h"
#include "tests/engine/render/recording_back_ends.h"

namespace zubo::render::testing {
namespace {

using PrimitivesRegistryTest = PrimitivesFixture;

TEST_F(PrimitivesRegistryTest, AMeshMissingADeviceBufferIsNotDrawnUntilRestored) {
    struct Case {
        bool failVertices;
        const char* message;
    };
    for (const Case& c : {Case{true, "CreateVertexBuffer error!"}, Case{false, "CreateIndexBuffer error!"}}) {
        device.answers.createBuffers = !c.failVertices;
        // Index buffers fail in both cases, so the first case lacks both buffers and the second
        // lacks just the index buffer.
        device.failIndices = true;
        Primitives& quads = Make(kPrimitiveQuadList, kPositionColor);
        quads.Create(2, -1, 0, true);
        EXPECT_EQ(log.Count(c.message), 1u) << c.message;
        // The counts and the format stay; the device gets nothing to draw.
        EXPECT_EQ(quads.GetDrawCount(), 4u);
        ASSERT_NE(quads.GetVertexFormat(), nullptr);
        quads.Draw(-1, -1);
        EXPECT_TRUE(renderer.items.empty()) << c.message;

        device.answers.createBuffers = true;
        device.failIndices = false;
        // Written while the buffers are still missing, so it reaches the device only if
        // RestoreBuffers uploads the CPU copy.
        quads.SetRect(1, RectF{1, 2, 3, 4}, 0xFFFFFFFF, nullptr);
        EXPECT_TRUE(quads.RestoreBuffers());
        quads.Draw(-1, -1);
        ASSERT_EQ(renderer.items.size(), 1u);
        // The renderer just records the item and its range, so the range is drawn here by hand to
        // see which buffers get bound.
        static_cast<VertexBuffer*>(quads.GetVertexFormat())->Draw(renderer.ranges.back());
        const device::StreamBoundState& draw = device.draws.back().streams;
        ASSERT_NE(draw.streams[0].buffer, nullptr);
        ASSERT_NE(draw.indexBuffer, nullptr);
        // Missing buffers are filled from the CPU copies: the rectangle written while the vertex buffer
        // was missing, the quad pattern.
        if (c.failVertices) {
            // A vertex is four words and a quad four vertices, so word 16 is the x of quad 1's
            // first corner: left 1 moved by the half-pixel shift to 0.5.
            EXPECT_EQ(DeviceVertices(draw.streams[0].buffer)[4 * 4], 0.5f);
        }
        // Each quad takes six indices, so index 6 is the first of quad 1 and names vertex 4.
        EXPECT_EQ(DeviceIndices(draw.indexBuffer)[6], 4u);
        // Emptied so that the next case can again expect a single item and a single message.
        renderer.items.clear();
        renderer.ranges.clear();
        log.Clear();
    }
}

TEST_F(PrimitivesRegistryTest, ReleasedBuffersAreNotDrawn) {
    Primitives& quads = Make(kPrimitiveQuadList, kPositionColor);
    quads.Create(1, -1, 0, true);
    // After this the mesh behaves as if it had no vertices: Draw adds no item and GetVertex gives
    // null.
    quads.ReleaseBuffers();
    quads.Draw(-1, -1);
    EXPECT_TRUE(renderer.items.empty());
    EXPECT_EQ(quads.GetVertex(0), nullptr);
}

TEST_F(PrimitivesRegistryTest, AResetRestoresEveryMeshEvenAfterOneFails) {
    device.answers.createBuffers = false;
    std::vector<Primitives*> meshes;
    for (int i = 0; i < 3; ++i) {
        meshes.push_back(&Make(kPrimitiveTriangleList, kPositionColor));
        meshes.back()->Create(2, -1, 0, false);
    }
    const auto drawAll = [&] {
        for (Primitives* mesh : meshes) {
            mesh->Draw(-1, -1);
        }
    };
    device.answers.createBuffers = true;
    // The call count starts again, so the second of the three restores is the one to fail. Its
    // message joins the three from the failed creations, making four.
    device.vertexCalls = 0;
    device.failVertexAt = 2;
    EXPECT_FALSE(registry.OnDeviceReset());
    EXPECT_EQ(log.Count("CreateVertexBuffer error!"), 4u);
    drawAll();
    EXPECT_EQ(renderer.items.size(), 2u);
    EXPECT_TRUE(registry.OnDeviceReset());
    drawAll();
    // The recorded items are not cleared: two meshes drawn after the first reset plus all three
    // after the second give five.
    EXPECT_EQ(renderer.items.size(), 5u);
}

TEST_F(PrimitivesRegistryTest, MeshesLeftAtShutDownAreDestroyedWithAWarning) {
    Make(kPrimitiveQuadList, kPositionColor).Create(2, -1, 0, true);
    // This mesh is never given any primitives, yet it counts as alive, hence the two in the
    // warning.
    Make(kPrimitiveQuadList, kPositionColor);
    registry.DestroyAll();
    made.clear();
    EXPECT_EQ(registry.GetCount(), 0u);
    EXPECT_EQ(log.Count("2 primitives still alive at shut-down"), 1u);
    // With the registry already empty, a second call adds no warning and the count stays at one.
    registry.DestroyAll();
    EXPECT_EQ(log.Count("primitives still alive"), 1u);
}

TEST_F(PrimitivesRegistryTest, MemoryIsReportedInMegabytes) {
    Primitives& mesh = Make(kPrimitiveQuadList, kPositionColor);
    // Taken before Create, so the difference below leaves out what an empty mesh already reports.
    // It comes to 6400 + 1200 + 8 = 7608 bytes.
    const size_t before = mesh.GetMemorySize();
    mesh.Create(100, -1, 0, true);
    // 400 vertices of 16 bytes, 600 indices, and two more per-stream arrays of one word.
    EXPECT_EQ(mesh.GetMemorySize() - before, 400u * 16 + 600 * 2 + 8);
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Renderer"));
    registry.ReportMemory(*document.Get());
    float reported = -1.0f;
    EXPECT_TRUE(document->GetAttrFloat("PrimitivesMgr", "mem_size", &reported, -1.0f));
    // The document keeps the number as text.
    const float megabytes = static_cast<float>(mesh.GetMemorySize() + 4) / 1048576.0f;
    EXPECT_NEAR(reported, megabytes, megabytes * 1e-3f);
}

TEST_F(PrimitivesRegistryTest, TheRendererMakesPrimitivesThroughItsManager) {
    D3DDevice owner(DeviceOwnerSettings{}, std::make_unique<zubo::testing::RecordingBackEnds>());
    RenderTargetMgr targets(owner);
    Renderer frame(owner, targets);
    // Without a manager the renderer has nothing to make meshes with and returns null.
    EXPECT_EQ(frame.CreatePrimitives(kPrimitiveQuadList, kPositionColor, 0), nullptr);
    frame.SetPrimitivesManager(&registry);
    const size_t count = registry.GetCount();
    IPrimitives* mesh = frame.CreatePrimitives(kPrimitiveQuadList, kPositionColor, 3);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(static_cast<Primitives*>(mesh)->GetConstructionFlag(), 3);
    EXPECT_EQ(mesh->GetPrimitiveType(), kPrimitiveQuadList);
    EXPECT_EQ(registry.GetCount(), count + 1);
    // A mesh made elsewhere is not the registry's to delete.
    Primitives stranger(renderer, kPrimitiveTriangleList, kPositionColor, 0);
    // This mesh lives on the stack, so deleting it would be an error. The final count shows that
    // of the two calls just the registry's own mesh was removed.
    frame.DestroyPrimitives(&stranger);
    frame.DestroyPrimitives(mesh);
    EXPECT_EQ(registry.GetCount(), count);
}

}  // namespace
}  // namespace zubo::render::testing
