// Sim-UI objects through an orthographic camera over a 640 x 480 viewport (a node at (x, y) is on the
// screen at (x + 320, 240 - y)) into batches of real primitives without device buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/primitives/i_primitives.h"
#include "engine/render/render_context.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/camera.h"
#include "engine/world/scene/scene.h"
#include "engine/world/objects/sim_ui_batch.h"
#include "engine/world/objects/sim_ui_factory.h"
#include "engine/world/objects/sim_ui_mgr.h"
#include "engine/world/objects/sim_ui_object.h"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/support/null_scene_context.h"

namespace zubo::world::testing {
namespace {

// Keeps the draw items the batches hand it.
class CollectingContext final : public zubo::testing::NullSceneContext {
public:
    // Only the pointer is kept, so an item can be read only while the batch that owns it is alive
    // and has not been filled again by a later frame.
    void AddRenderContext(render::RenderContext* item) override { items.push_back(item); }
    std::vector<render::RenderContext*> items;
};

// Vertices() copies raw buffer bytes into this struct, so its fields must match the layout the
// batches write: four floats, a 32-bit colour and two floats, 28 bytes without padding. A field
// added or moved here would shift every value read after it.
struct Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// The members are destroyed in reverse order, so the scene goes before the textures, the font and
// the renderer that its objects and batches refer to. Keep the scene declared below them.
class SimUiTest : public ::testing::Test {
protected:
    SimUiTest() {
        renderer.font = &font;
        camera = scene->CreateCamera(true);
        // The depth range of 1 to 101 is 100 wide, which is the divisor in the filled-depth
        // expectations further down.
        camera->SetOrtho(640.0f, 480.0f, 1.0f, 101.0f);
    }
    SimUiObject* Make(int32_t depth = 0) { return scene->CreateSimUiFromTexture(&texture, depth); }
    // The list is cleared before the scene's manager renders, so the items belong to the last
    // frame alone and their number is the number of batches it drew.
    void Frame() {
        context.items.clear();
        scene->GetSimUiMgr()->Render(context);
    }
    const SimUiBatch& Batch() const { return *scene->GetSimUiMgr()->GetBatch(); }
    // The vertices of the frame's batch.
    std::vector<Vertex> Vertices(uint32_t batch) const {
        // The index is checked, so a frame with fewer batches than expected throws here instead of
        // reading a stray pointer.
        const render::RenderContext* item = context.items.at(batch);
        // The second value of a range is its triangle count. One quad is two triangles, so it
        // comes out as six vertices, and quad n starts at vertex 6 * n.
        const uint32_t triangles = item->GetGeometry().GetRanges().at(0)[1];
        std::vector<Vertex> out(3 * triangles);
        void* data = nullptr;
        chunkOf(item)->GetVertexData(&data);
        std::memcpy(out.data(), data, out.size() * sizeof(Vertex));
        return out;
    }
    // The item a batch hands over need not be the chunk's own render context, so the two are
    // matched by the geometry source they share. This leads back to the primitives whose vertex
    // data can be read.
    render::IPrimitives* chunkOf(const render::RenderContext* item) const {
        for (render::IPrimitives* chunk : renderer.chunks) {
            if (chunk->GetRenderContext()->GetGeometry().GetSource() == item->GetGeometry().GetSource())
                return chunk;
        }
        return nullptr;
    }

    class ChunkRenderer final : public DrawItemRenderer {
    public:
        // Delegates the making to the base renderer and remembers the result, which is what lets
        // chunkOf() search every chunk made so far.
        render::IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
            chunks.push_back(DrawItemRenderer::CreatePrimitives(type, layout, flag));
            return chunks.back();
        }
        std::vector<render::IPrimitives*> chunks;
    };

    ChunkRenderer renderer;
    RecordingFont font;
    CountedTexture texture{128, 64};
    CountedTexture emptyTexture{0, 0};
    CollectingContext context;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    ICamera* camera = nullptr;
};

// With a 128 x 64 texture and a 64 x 32 cut from its origin, u runs from 0.5 / 128 to 63.5 / 128
// and v from 0.5 / 64 to 31.5 / 64. The inset changes only the texture coordinates: the quad on
// the screen keeps its full 64 x 32.
TEST_F(SimUiTest, ImagesAreCutHalfATexelInside) {
    SimUiObject* object = Make();
    const int32_t id = object->AddImageUi({0, 0}, {64, 32}, {0, 0}, 0);
    Vector2 size;
    ASSERT_TRUE(object->GetUiSize(id, &size));
    EXPECT_EQ(size, (Vector2{64, 32}));
    object->SetSpaceType(ISimUiObject::kSpaceScreen);
    Frame();
    ASSERT_EQ(context.items.size(), 1u);
    const std::vector<Vertex> quad = Vertices(0);
    // Vertices 0 and 2 of the six are opposite corners, so these two are enough to check the whole
    // extent.
    ASSERT_EQ(quad.size(), 6u);
    EXPECT_FLOAT_EQ(quad[0].u, 0.5f / 128);
    EXPECT_FLOAT_EQ(quad[0].v, 0.5f / 64);
    EXPECT_FLOAT_EQ(quad[2].u, 63.5f / 128);
    EXPECT_FLOAT_EQ(quad[2].v, 31.5f / 64);
    EXPECT_FLOAT_EQ(quad[2].x, 64.0f);
    EXPECT_FLOAT_EQ(quad[2].y, 32.0f);
    // A texture without size leaves the image without texture coordinates.
    SimUiObject* blank = scene->CreateSimUiFromTexture(&emptyTexture, 0);
    blank->SetSpaceType(ISimUiObject::kSpaceScreen);
    blank->AddImageUi({0, 0}, {16, 16}, {0, 0}, 0);
    // The first object is hidden so that the one batch left holds nothing but the blank image.
    object->SetVisible(false, false, false);
    Frame();
    ASSERT_EQ(context.items.size(), 1u);
    for (const Vertex& vertex : Vertices(0))
        EXPECT_EQ(vertex.u + vertex.v, 0.0f);
}

// Ids start at 1 for each object and are not given out again: after 1 is removed, the next image
// gets 3. An id kept by a caller therefore fails cleanly instead of reaching a newer item.
TEST_F(SimUiTest, IdsCountOnAndOrdersSortTheItems) {
    SimUiObject* object = Make();
    EXPECT_EQ(object->AddImageUi({0, 0}, {8, 8}, {0, 0}, 0), 1);
    EXPECT_EQ(object->AddImageUi({0, 0}, {8, 8}, {0, 0}, 0), 2);
    EXPECT_TRUE(object->RemoveUi(1));
    EXPECT_FALSE(object->RemoveUi(1));
    EXPECT_EQ(object->AddImageUi({0, 0}, {8, 8}, {0, 0}, 0), 3);
    EXPECT_FALSE(object->SetUiColor(1, 0));

    SimUiObject* ordered = Make();
    ordered->SetSpaceType(ISimUiObject::kSpaceScreen);
    object->SetVisible(false, false, false);
    // The items are added out of order, and each takes the low byte of its order as its blue
    // value: 5, 0 and 0xFF. Sorted by order, the quads must read 0, 5, 0xFF. The largest int is
    // included to check that the sort copes with the end of the range.
    const int32_t orders[] = {5, 0, 0x7FFFFFFF};
    for (int32_t order : orders)
        ordered->SetUiColor(ordered->AddImageUi({0, 0}, {8, 8}, {0, 0}, order), 0xFF000000u | uint32_t(order & 0xFF));
    Frame();
    const std::vector<Vertex> quads = Vertices(0);
    ASSERT_EQ(quads.size(), 18u);
    EXPECT_EQ(quads[0].color & 0xFF, 0u);
    EXPECT_EQ(quads[6].color & 0xFF, 5u);
    EXPECT_EQ(quads[12].color & 0xFF, 0xFFu);
}

// A batch closes after 1999 quads, or 3998 triangles. The 2000th image lands alone in a second
// batch with its two triangles.
TEST_F(SimUiTest, TheTwoThousandthQuadStartsANewBatch) {
    SimUiObject* object = Make();
    object->SetSpaceType(ISimUiObject::kSpaceScreen);
    for (int i = 0; i < 2000; ++i)
        object->AddImageUi({0, 0}, {4, 4}, {0, 0}, 0);
    Frame();
    ASSERT_EQ(context.items.size(), 2u);
    EXPECT_EQ(context.items[0]->GetGeometry().GetRanges()[0][1], 2u * 1999u);
    EXPECT_EQ(context.items[1]->GetGeometry().GetRanges()[0][1], 2u);
    EXPECT_EQ(context.items[0]->GetQueueId(), 128);
}

// Both images use the same texture, so the saturation alone decides the split. At 254 the second
// image needs its own batch, and at 255 it joins the first one again.
TEST_F(SimUiTest, SaturationAndTexturesSplitBatches) {
    SimUiObject* object = Make();
    object->SetSpaceType(ISimUiObject::kSpaceScreen);
    object->AddImageUi({0, 0}, {4, 4}, {0, 0}, 0);
    const int32_t grey = object->AddImageUi({0, 0}, {4, 4}, {0, 0}, 1);
    ASSERT_TRUE(object->SetUiSaturate(grey, 254));
    Frame();
    EXPECT_EQ(context.items.size(), 2u);
    ASSERT_TRUE(object->SetUiSaturate(grey, 255));
    Frame();
    EXPECT_EQ(context.items.size(), 1u);
}

// The scale is the rate over the distance: 100 / 50 gives 2. A maximum of 1.5 cuts that down,
// while -1 sets no maximum. At distance 0 the scale stays 1 and nothing is drawn.
TEST_F(SimUiTest, AutoScalingFollowsTheDistance) {
    struct ScaleCase {
        float distance;
        float maxScale;
        float scale;
        bool drawn;
    };
    const ScaleCase cases[] = {{50, -1, 2.0f, true}, {50, 1.5f, 1.5f, true}, {0, -1, 1.0f, false}};
    for (const ScaleCase& c : cases) {
        // Each case gets its own scene, so objects from earlier cases cannot add to the items
        // counted.
        auto fresh = std::make_unique<Scene>(1, 2, 3);
        ICamera* eye = fresh->CreateCamera(true);
        eye->SetPerspective(60.0f, 4.0f / 3.0f, 1.0f, 100.0f);
        SimUiObject* object = fresh->CreateSimUiFromTexture(&texture, 0);
        object->AddImageUi({0, 0}, {4, 4}, {0, 0}, 0);
        // Objects 50 units away are still expected to draw with a culling distance of 0.
        object->SetCullingDist(0.0f);
        object->SetAutoScaleRate(100.0f, 0.1f, c.maxScale);
        object->GetSpaceNode()->SetPosition({0, 0, c.distance});
        CollectingContext items;
        fresh->GetSimUiMgr()->Render(items);
        EXPECT_EQ(object->GetScale(), (Vector2{c.scale, c.scale})) << c.distance << " " << c.maxScale;
        EXPECT_EQ(items.items.size(), c.drawn ? 1u : 0u) << c.distance;
    }
}

// The 64 pixels shrink to 32. The inset texture span is 63 texels, from 0.5 to 63.5, so half of it
// is 31.5 texels: the cut edge is interpolated and gets no inset of its own.
TEST_F(SimUiTest, HalfTheRangeDrawsHalfTheQuadAndHalfTheTexture) {
    SimUiObject* object = Make();
    object->SetSpaceType(ISimUiObject::kSpaceScreen);
    object->SetScreenPos({100, 100});
    const int32_t id = object->AddImageUi({0, 0}, {64, 32}, {0, 0}, 0);
    ASSERT_TRUE(object->SetImageUiHorPercent(id, 0.0f, 0.5f));
    Frame();
    const std::vector<Vertex> quad = Vertices(0);
    EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 32.0f);
    EXPECT_FLOAT_EQ(quad[2].u - quad[0].u, (63.0f / 128) / 2);
}

TEST_F(SimUiTest, ObjectsDrawByDepthThenFarthestFirst) {
    struct Placed {
        int32_t depth;
        float z;
        uint32_t mark;
    };
    // The mark is used as the colour, which identifies each quad in the vertex data. Depth -1
    // comes first although it is nearest; the three objects of depth 0 follow by falling z, 40, 20
    // and 10, which gives the marks 3, 2, 4, 1.
    const Placed placed[] = {{0, 10, 1}, {0, 40, 2}, {-1, 5, 3}, {0, 20, 4}};
    for (const Placed& p : placed) {
        SimUiObject* object = Make(p.depth);
        object->SetUiColor(object->AddImageUi({0, 0}, {4, 4}, {0, 0}, 0), p.mark);
        object->GetSpaceNode()->SetPosition({0, 0, p.z});
    }
    Frame();
    // The objects share one texture, so sorting leaves them all in a single batch, where the order
    // of the quads is the order of drawing.
    ASSERT_EQ(context.items.size(), 1u);
    const std::vector<Vertex> quads = Vertices(0);
    ASSERT_EQ(quads.size(), 24u);
    const uint32_t expected[] = {3, 2, 4, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quads[6 * i].color, expected[i]) << i;
    // Screen points and depth through the orthographic camera.
    EXPECT_FLOAT_EQ(quads[0].x, 320.0f);
    EXPECT_FLOAT_EQ(quads[0].y, 240.0f);
    // A changed depth moves the object in the manager's order.
    SimUiObjectMgr& manager = *scene->GetSimUiMgr();
    SimUiObject* last = manager.GetDepthOrder().back();
    // The last object has depth 0, and -5 is below the lowest depth in use, -1. The order is
    // checked without another frame, so SetDepth() itself has to move the object.
    last->SetDepth(-5);
    EXPECT_EQ(manager.GetDepthOrder().front(), last);
}

// The depth written runs from -1 at the near plane to 1 at the far one. Halfway through the
// orthographic range it is 0, while the perspective camera gives about 0.98 for the same position,
// because there the depth depends on 1 / z.
TEST_F(SimUiTest, FilledDepthFollowsTheCameraRange) {
    SimUiObject* object = Make();
    const int32_t id = object->AddImageUi({0, 0}, {4, 4}, {0, 0}, 0);
    ASSERT_TRUE(object->SetUiFillZ(id, true));
    object->GetSpaceNode()->SetPosition({0, 0, 51});
    Frame();
    // Orthographic over 1 to 101: (2 x 51 - 102) / 100.
    EXPECT_FLOAT_EQ(Vertices(0)[0].z, 0.0f);
    camera->SetPerspective(60.0f, 4.0f / 3.0f, 1.0f, 101.0f);
    Frame();
    EXPECT_FLOAT_EQ(Vertices(0)[0].z, (102.0f - 2.0f * 101.0f / 51.0f) / 100.0f);
    // A depth range of no depth draws nothing.
    camera->SetPerspective(60.0f, 4.0f / 3.0f, 10.0f, 10.0f);
    Frame();
    // With near and far both 10 the divisor, far minus near, is zero, so the frame must be skipped
    // before any depth is worked out.
    EXPECT_TRUE(context.items.empty());
}

// The text is placed at the object's screen position plus its own offset: 50 + 2 and 60 + 3. The
// font's list is not cleared between frames, so a size that stays at 1 means that the later frames
// drew no text.
TEST_F(SimUiTest, TextsLayOutInTheirFontAndForgetAReleasedOne) {
    SimUiObject* object = Make();
    object->SetSpaceType(ISimUiObject::kSpaceScreen);
    object->SetScreenPos({50, 60});
    const int32_t id = object->AddTextUi("hp 10", &font, {2, 3}, 2, 0, 200.0f);
    Vector2 size;
    ASSERT_TRUE(object->GetUiSize(id, &size));
    EXPECT_EQ(size, (Vector2{30, 10}));
    Frame();
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_FLOAT_EQ(font.drawn[0].x, 52.0f);
    EXPECT_FLOAT_EQ(font.drawn[0].y, 63.0f);
    EXPECT_TRUE(context.items.empty()) << "texts add no quads";
    object->SetRotateZ(0.5f);
    Frame();
    EXPECT_EQ(font.drawn.size(), 1u) << "rotated text is not drawn";
    // The rotation is undone first, so that the missing font is the only reason left for the text
    // not to be drawn.
    object->SetRotateZ(0.0f);
    // The text item still holds its font pointer here. Only the renderer has stopped knowing the
    // font, and the item must not draw through that pointer.
    renderer.font = nullptr;
    Frame();
    EXPECT_EQ(font.drawn.size(), 1u);
}

// An object made from a plain texture has no group to look the clip up in, so the call returns -1,
// which cannot be mistaken for an id because ids start at 1. The object itself stays in the scene
// and is still counted.
TEST_F(SimUiTest, AClipNeedsATextureGroup) {
    SimUiObject* object = Make();
    EXPECT_EQ(object->AddImageUiByClip("bar", {0, 0}, 0), -1);
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Render"));
    scene->DumpManagerStatistics(*document.Get());
    uint32_t count = 0;
    // The default is 0, so an attribute that was never written fails the comparison as well.
    document->GetAttrUInt("SimUiObjectMgr", "num", &count, 0);
    EXPECT_EQ(count, 1u);
}

}  // namespace
}  // namespace zubo::world::testing
