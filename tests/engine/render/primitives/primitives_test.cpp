/*
 * Exercises a mesh from its creation to the device: counts, draw ranges, uploads, render states,
 * queue choice and vertex writing. Meshes come from the fixture's Make, get their storage from
 * Create, and on Draw hand an item to the recording renderer, whose kept ranges and items the
 * tests read. Uploads and buffer contents are read back from the recording device. Expected
 * numbers are written out by hand, so a change in how counts or offsets are derived shows up as a
 * changed literal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "tests/engine/render/primitives/primitives_test_support.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"

namespace zubo::render::testing {
namespace {

class PrimitivesTest : public PrimitivesFixture {
protected:
    // Draws the mesh's stored range and hands the item's range to its vertex buffer, as the drawing
    // methods do; the device's record of that draw.
    const device::StreamBoundState& DrawOnDevice(Primitives& mesh) {
        // The arguments -1, -1 select the range stored in the mesh. The mesh's Draw just queues an
        // item, so the vertex buffer has to be called with the recorded range before the device
        // sees a draw.
        mesh.Draw(-1, -1);
        EXPECT_FALSE(renderer.ranges.empty());
        static_cast<VertexBuffer*>(mesh.GetVertexFormat())->Draw(renderer.ranges.back());
        return device.draws.back().streams;
    }
};

TEST_F(PrimitivesTest, TenQuadsHaveFortyVerticesSixtyIndicesAndDrawTwentyTriangles) {
    Primitives& quads = Make(kPrimitiveQuadList, kPositionColor);
    // Quads are indexed even though the last argument asks for no indices. Ten quads take 4
    // vertices and 6 indices each, and are drawn as two triangles each.
    quads.Create(10, -1, 0, false);
    EXPECT_TRUE(quads.IsIndexed());
    EXPECT_EQ(quads.GetVertexCount(), 40u);
    EXPECT_EQ(quads.GetIndexCount(), 60u);
    EXPECT_EQ(quads.GetDrawCount(), 20u);
    EXPECT_EQ(quads.GetDrawVertexCount(), 40u);

    const device::StreamBoundState& draw = DrawOnDevice(quads);
    EXPECT_EQ(draw.primitiveType, device::PrimitiveType::TriangleList);
    EXPECT_EQ(draw.primitiveCount, 20u);
    EXPECT_EQ(draw.vertexCount, 40u);
    // Quad q: 4q, 4q+1, 4q+3, 4q+3, 4q+1, 4q+2, in the CPU copy and on the device.
    const std::vector<uint16_t> indices = DeviceIndices(draw.indexBuffer);
    ASSERT_EQ(indices.size(), 60u);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6}));
    // The tenth quad has q = 9, so its vertices start at 36.
    EXPECT_EQ(std::vector<uint16_t>(indices.end() - 6, indices.end()), (std::vector<uint16_t>{36, 37, 39, 39, 37, 38}));
    uint16_t* cpu = nullptr;
    quads.GetIndexData(&cpu);
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), cpu));
}

TEST_F(PrimitivesTest, DrawRangesClampToTheCapacity) {
    struct Case {
        uint32_t type;
        int32_t count, start;
        uint32_t drawCount, first, drawVertices;
    };
    // Capacity 8 each; triangle lists are not indexed here, quads always are.
    const Case cases[] = {
        {kPrimitiveTriangleList, -1, 5, 3, 15, 24},  // 3 from primitive 5
        {kPrimitiveTriangleList, 7, 5, 3, 15, 24},   // a count past the end is cut
        {kPrimitiveTriangleList, 2, 9, 2, 0, 6},     // a start past the end becomes 0
        {kPrimitiveTriangleList, 2, -3, 2, 0, 6},   {kPrimitiveLineStrip, -1, 5, 3, 5, 9},
        {kPrimitiveQuadList, -1, 5, 6, 30, 32},  // two triangles a quad, six indices a quad
    };
    for (const Case& c : cases) {
        Primitives& mesh = Make(c.type, kPositionColor);
        mesh.Create(8, -1, 0, false);
        mesh.SetDrawRange(c.count, c.start);
        EXPECT_EQ(mesh.GetDrawCount(), c.drawCount) << c.type << " " << c.count << " " << c.start;
        EXPECT_EQ(mesh.GetDrawFirst(), c.first) << c.type << " " << c.count << " " << c.start;
        EXPECT_EQ(mesh.GetDrawVertexCount(), c.drawVertices) << c.type << " " << c.count << " " << c.start;
    }
}

TEST_F(PrimitivesTest, DrawRecordsFollowIndexing) {
    Primitives& lines = Make(kPrimitiveLineList, kPositionColor);
    lines.Create(8, -1, 0, false);
    lines.SetDrawRange(-1, 5);
    lines.Draw(-1, -1);
    EXPECT_EQ(renderer.ranges.back(), (DrawRange{10, 3, 0, 0, 0, 0}));
    lines.Draw(2, 1);
    // Explicit arguments replace the stored range for this draw. The start goes into the record as
    // given, as a vertex and not multiplied by the two vertices of a line.
    EXPECT_EQ(renderer.ranges.back(), (DrawRange{2, 1, 0, 0, 0, 0}));

    Primitives& quads = Make(kPrimitiveQuadList, kPositionColor);
    quads.Create(8, -1, 0, true);
    quads.SetDrawRange(-1, 5);
    quads.Draw(-1, -1);
    // With indices the first vertex stays 0 and the start moves to the fifth field, as index 30.
    // The fourth field is the mesh's vertex count, 8 * 4 = 32.
    EXPECT_EQ(renderer.ranges.back(), (DrawRange{0, 6, 0, 32, 30, 0}));
    // A count given to Draw is in quads.
    quads.Draw(0, 1);
    // One quad becomes two triangles, and the stored start of 5 no longer applies.
    EXPECT_EQ(renderer.ranges.back(), (DrawRange{0, 2, 0, 32, 0, 0}));
}

TEST_F(PrimitivesTest, UploadsSendTheVerticesTheStoredDrawReaches) {
    struct Case {
        uint32_t type;
        int32_t primitives, vertices;
        bool ranged;
        int32_t count, start;
        const char* update;
    };
    // 16 bytes a vertex; indexed meshes send every vertex, whatever their draw range.
    const Case cases[] = {
        {kPrimitiveTriangleList, 8, -1, true, 2, 3, "0, 240"},   // vertices 9 to 14
        {kPrimitiveLineStrip, 8, -1, true, -1, 5, "0, 144"},     // vertices 5 to 8
        {kPrimitiveTriangleList, -1, 9, false, 0, 0, "0, 144"},  // the draw a vertex count gives
        {kPrimitiveQuadList, 8, -1, true, 1, 0, "0, 512"},
        {kPrimitiveTriangleList, 8, -1, true, 0, 0, nullptr},  // nothing to send
    };
    for (const Case& c : cases) {
        Primitives& mesh = Make(c.type, kPositionColor);
        mesh.Create(c.primitives, c.vertices, 0, false);
        if (c.ranged) {
            mesh.SetDrawRange(c.count, c.start);
        }
        // Clearing the log after Create leaves just the calls made by the upload under test.
        device.log->Clear();
        mesh.UploadStream(0);
        const std::vector<zubo::testing::DeviceCall> updates = device.log->CallsOf("VertexBuffer::Update");
        if (c.update == nullptr) {
            EXPECT_TRUE(updates.empty());
        } else {
            ASSERT_EQ(updates.size(), 1u) << c.type;
            EXPECT_EQ(updates[0].args, c.update) << c.type;
        }
    }
}

TEST_F(PrimitivesTest, CountsThatCannotBeResolvedMakeNothing) {
    Primitives& none = Make(kPrimitiveTriangleList, kPositionColor);
    // Neither a primitive count nor a vertex count is given, so there is nothing to derive the
    // other from.
    none.Create(-1, -1, 0, true);
    Primitives& indexed = Make(kPrimitiveTriangleList, kPositionColor);
    // An indexed triangle list may share vertices, so four triangles do not tell how many vertices
    // it needs.
    indexed.Create(4, -1, 0, true);
    Primitives& empty = Make(kPrimitiveTriangleList, kPositionColor);
    // Two vertices are fewer than one triangle needs.
    empty.Create(-1, 2, 0, false);
    for (Primitives* mesh : {&none, &indexed, &empty}) {
        EXPECT_EQ(mesh->GetVertexFormat(), nullptr);
        // Drawing a mesh that has no buffers must be harmless and queue no item.
        mesh->Draw(-1, -1);
    }
    EXPECT_TRUE(renderer.items.empty());
    for (const auto& call : device.log->Calls()) {
        EXPECT_NE(call.name, "CreateVertexBuffer");
    }
}

TEST_F(PrimitivesTest, TheWorldMatrixStartsAsIdentityAndGoesWithEachDraw) {
    Primitives& mesh = Make(kPrimitiveTriangleList, kPositionColor);
    EXPECT_TRUE(std::equal(RenderContext::kIdentityMatrix.begin(), RenderContext::kIdentityMatrix.end(),
                           mesh.GetWorldMatrix()));
    mesh.Create(1, -1, 0, false);
    std::array<float, 16> moved = RenderContext::kIdentityMatrix;
    // Element 12 is the first of the last group of four, the x translation when vectors are rows.
    moved[12] = 5.0f;
    mesh.SetWorldMatrix(moved.data());
    mesh.Draw(-1, -1);
    EXPECT_EQ(mesh.GetRenderContext()->GetWorldMatrix(), moved);

    // Pre-transformed vertices take no world matrix.
    Primitives& screen = Make(kPrimitiveTriangleList, kLayoutPositionT | kLayoutDiffuse);
    screen.Create(1, -1, 0, false);
    screen.SetWorldMatrix(moved.data());
    screen.Draw(-1, -1);
    // The matrix was set on the mesh, but the item must still carry the identity, or positions
    // already in screen space would be moved again.
    EXPECT_EQ(screen.GetRenderContext()->GetWorldMatrix(), RenderContext::kIdentityMatrix);
}

TEST_F(PrimitivesTest, DescriptionsTakeTheStateCachesBlocks) {
    // The cache is shared by the whole process and gives the same block for equal descriptions, so
    // the comparisons below can test for the block itself.
    RenderStateCache& cache = RenderStateCache::Instance();
    Primitives& mesh = Make(kPrimitiveTriangleList, kPositionColor);
    mesh.Create(1, -1, 0, false);
    // The starting descriptions are the families' defaults, the blocks the cache's defaults.
    EXPECT_EQ(mesh.GetStateSet().blocks[kDepthSlot], cache.GetDefault(kDepthSlot));
    EXPECT_TRUE(mesh.GetStateSet().samplers.empty());

    const BlendDesc blend{1, 0, 6, 1, 0, 0, 6, 7, 0, 15};
    const DepthDesc depth{1, 0, 0};
    const StencilDesc stencil{255, 255, 1, 2, 0, 0, 3, 255, 255, 0, 0, 0, 0, 6};
    const RasterDesc raster{0, 0, 1, 0};
    mesh.SetBlendDesc(blend.data());
    mesh.SetDepthDesc(depth.data());
    mesh.SetStencilDesc(stencil.data());
    mesh.SetRasterDesc(raster.data());
    // The ninth word is kept in the mesh's description but takes no part in finding the block,
    // which is looked up from the first eight alone.
    const std::array<uint32_t, 9> point{0, 0, 0, 0, 3, 3, 0, 0, 42};
    // Slot 1 is left unset to show that a gap gets the default sampler, and slot 3 to show that a
    // description can be stored without reaching the item.
    for (uint32_t sampler : {0u, 2u, 3u}) {
        mesh.SetSamplerDesc(sampler, point.data());
    }
    EXPECT_TRUE(std::equal(blend.begin(), blend.end(), mesh.GetBlendDesc()));
    EXPECT_TRUE(std::equal(point.begin(), point.end(), mesh.GetSamplerDesc(3)));
    // An index of 16 is past the sampler slots and yields null.
    EXPECT_EQ(mesh.GetSamplerDesc(16), nullptr);
    const StatesPtr pointBlock = cache.GetSamplerStates(SamplerDesc{0, 0, 0, 0, 3, 3, 0, 0});

    mesh.SetContextWord(0x1234);
    mesh.Draw(-1, -1);
    RenderContext& item = *mesh.GetRenderContext();
    EXPECT_EQ(item.GetStates(kBlendSlot), cache.GetBlendStates(blend));
    EXPECT_EQ(item.GetStates(kDepthSlot), cache.GetDepthStates(depth));
    EXPECT_EQ(item.GetStates(kStencilSlot), cache.GetStencilStates(stencil));
    EXPECT_EQ(item.GetPrimaryStates(), (std::pair<uint32_t, bool>{0, false}));
    EXPECT_EQ(item.GetStates(kRasterSlot), cache.GetRasterStates(RasterDesc{0, 0, 1, 0}));
    // Samplers 0 to 2 only.
    EXPECT_EQ(item.GetSamplerStates(0), pointBlock);
    EXPECT_EQ(item.GetSamplerStates(1), cache.GetDefaultSampler());
    EXPECT_EQ(item.GetSamplerStates(2), pointBlock);
    // Slots 0 and 2 count; the defaulted slot 1 and the unused slot 3 do not.
    EXPECT_EQ(item.GetSamplerStateCount(), 2u);
    EXPECT_EQ(item.GetContextWord(), 0x1234u);
}

TEST_F(PrimitivesTest, QueueFollowsOverlayAndTheMaterialsMode) {
    struct Case {
        bool overlay;
        int mode;  // -1: no material
        uint8_t queue;
    };
    // Overlay wins over the material: mode 1 gives 0x60 by itself but 0x80 with overlay set. Mode
    // 2 and no material both give 0x30.
    const Case cases[] = {{false, -1, 0x30}, {false, 1, 0x60}, {false, 2, 0x30}, {true, 1, 0x80}, {true, -1, 0x80}};
    for (const Case& c : cases) {
        stand_in::StandInMaterial material;
        // For a mode of -1 the cast gives 255, which has no effect because the material is then
        // never attached.
        material.transparentMode = static_cast<uint8_t>(c.mode);
        Primitives& mesh = Make(kPrimitiveTriangleList, kPositionColor);
        if (c.mode >= 0) {
            mesh.SetMaterial(&material);
            // The material starts with one reference of its own, so two holders bring it to 3.
            EXPECT_EQ(material.references, 3);  // the mesh's and the item's
        }
        mesh.SetOverlay(c.overlay);
        EXPECT_EQ(mesh.GetRenderContext()->GetQueueId(), c.queue) << c.overlay << " " << c.mode;
        // The material is local to this pass of the loop while the mesh lives until the fixture
        // ends, so it has to be detached here. The count returning to 1 shows that both holders
        // let go.
        mesh.SetMaterial(nullptr);
        EXPECT_EQ(material.references, 1);
    }
}

TEST_F(PrimitivesTest, VertexWritersPlaceFieldsInLayoutOrder) {
    // Position, normal, colour, two texture pairs: 12 + 12 + 4 + 16 bytes.
    Primitives& quads = Make(kPrimitiveQuadList, kLayoutPosition | kLayoutNormal | kLayoutDiffuse | 0x200);
    EXPECT_EQ(quads.GetStreamStride(0), 44u);
    quads.Create(1, -1, 0, true);
    const RectF texture{0.25f, 0.5f, 0.75f, 1.0f};
    quads.SetRect(0, RectF{10, 20, 30, 40}, 0x80FF0000, &texture);
    const float* corner = static_cast<const float*>(quads.GetVertex(2));
    // Vertex 2 is the right bottom corner. Positions are shifted by half a pixel: 30 becomes 29.5
    // and 40 becomes 39.5.
    EXPECT_EQ(std::vector<float>(corner, corner + 3), (std::vector<float>{29.5f, 39.5f, 0.0f}));
    // Three position floats, three normal floats and one colour word put the first texture pair at
    // float 7.
    EXPECT_EQ(std::vector<float>(corner + 7, corner + 9), (std::vector<float>{0.75f, 1.0f}));
    uint32_t color = 0;
    quads.GetColor(&color, 2);
    EXPECT_EQ(color, 0x80FF0000u);
    // Pre-transformed positions take w = 1 and the colour after them.
    Primitives& screen = Make(kPrimitiveTriangleList, kLayoutPositionT | kLayoutDiffuse);
    screen.Create(1, -1, 0, false);
    screen.SetTriangle(0, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 0xFF00FF00);
    const float* last = static_cast<const float*>(screen.GetVertex(2));
    EXPECT_EQ(std::vector<float>(last, last + 4), (std::vector<float>{7, 8, 9, 1}));
    // Out of the arrays nothing is written or handed out.
    EXPECT_EQ(screen.GetVertex(3), nullptr);
    // These two calls have no expectation after them; they have to return without touching memory
    // outside the arrays.
    screen.SetTriangle(1, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 0);
    screen.SetPrimitiveIndices(5, 1, 2, 3, 4);
}

}  // namespace
}  // namespace zubo::render::testing
