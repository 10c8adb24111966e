// The camera picture's quad in the renderer on the recording device: built once through the renderer's
// technique loading, drawn with the main scene in every frame while shown and in none after.
#include "engine/render/primitives/video_primitive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/d3d_device.h"
#include "engine/render/i_renderer_techniques.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_context.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/engine/render/null_renderer_techniques.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"

namespace zubo::render {
namespace {

// Notes every load and hands out one technique, drawn in the main scene's opaque queue.
class LoadingTechniques final : public zubo::testing::NullRendererTechniques {
public:
    // Each call returns the same object, which this class owns. The load list therefore shows how
    // often a technique was asked for, which the returned pointer could not.
    ITechnique* LoadTechnique(const char* file, const char* technique, ShaderMacro*, bool, const char*) override {
        loads.push_back(std::string(file) + "::" + technique);
        made.SetName(loads.back().c_str());
        return &made;
    }

    stand_in::StandInTechnique made{{0x30}};
    std::vector<std::string> loads;
};

// Materials over the techniques without the material managers.
class VideoRenderer final : public Renderer {
public:
    using Renderer::Renderer;
    // The renderer keeps ownership, and a second call destroys the earlier material, so the
    // returned pointer lasts until then or until the renderer goes.
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        material = std::make_unique<stand_in::StandInMaterial>(technique);
        return material.get();
    }
    std::unique_ptr<stand_in::StandInMaterial> material;
};

// The effect method: the technique and draw range of each item drawn.
class DrawnItems final : public RenderMethodEffect {
public:
    // Installing the object as the effect method routes the renderer's effect items here; the
    // destructor puts null back so that no pointer to a dead object stays registered.
    DrawnItems() { Install(kEffect, this); }
    ~DrawnItems() override { Install(kEffect, nullptr); }
    void Begin() override {}
    // Both ways of drawing an item lead to Draw, so either one leaves an entry.
    void DrawItem(RenderContext& item, std::span<const uint32_t>) override { Draw(item); }
    void Draw(RenderContext& item) override {
        // The second field of a draw range is its primitive count, so a single quad is noted as 2
        // triangles.
        drawn.push_back(std::string(item.GetTechnique()->GetName()) + " " +
                        std::to_string(item.GetGeometry().GetRanges().back()[1]) + " triangles");
    }
    std::vector<std::string> drawn;
};

// Sets up a real renderer on recording back ends. Members are destroyed in reverse order of
// declaration, so the renderer goes before the targets and the device it was built on, and the
// techniques go last.
class VideoPrimitiveTest : public ::testing::Test {
protected:
    VideoPrimitiveTest() {
        // The order follows the references: the targets need the device, the renderer needs both,
        // and the video primitive needs the renderer. Techniques and the primitives manager are
        // set before Init.
        owner =
            std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<zubo::testing::RecordingBackEnds>());
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<VideoRenderer>(*owner, *targets);
        renderer->SetTechniques(&techniques);
        renderer->SetPrimitivesManager(&PrimitivesRegistry::Instance());
        RenderMode mode;
        mode.width = 640;
        mode.height = 480;
        mode.colorDepth = 32;
        EXPECT_TRUE(renderer->Init(nullptr, mode));
        video = std::make_unique<VideoPrimitive>(*renderer);
        renderer->SetVideoPrimitive(video.get());
    }
    ~VideoPrimitiveTest() override {
        // The video primitive goes first, taking its mesh with it, and the vertex buffers are
        // released while their device still exists. If a test has already reset it, this does
        // nothing.
        video.reset();
        VertexBufferMgr::Instance().ReleaseAll();
    }

    // One frame of a main scene and the UI's step after it; what the effect method drew.
    std::vector<std::string> Frame() {
        // Both scenes are emptied and stay empty, so whatever the effect method records was added
        // by the renderer itself. The record is cleared too, so the result covers one frame.
        scene.Clear();
        ui.Clear();
        method.drawn.clear();
        EXPECT_TRUE(renderer->BeginFrame());
        // The main scene's step comes before the UI's. A single entry in the result therefore also
        // shows that the quad is not drawn a second time in the UI step.
        renderer->AddRenderStep(kSceneStepKind, kBackBufferTargetId, &scene, nullptr);
        renderer->AddRenderStep(kUIStepKind, kBackBufferTargetId, &ui, nullptr);
        EXPECT_TRUE(renderer->RenderFrame());
        renderer->EndFrame();
        renderer->Present();
        // Returned as a copy, since the next frame clears the record.
        return method.drawn;
    }

    LoadingTechniques techniques;
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<VideoRenderer> renderer;
    std::unique_ptr<VideoPrimitive> video;
    DrawnItems method;
    SceneContext scene;
    SceneContext ui;
};

using Strings = std::vector<std::string>;

TEST_F(VideoPrimitiveTest, BuiltOnceAndDrawnWithTheMainSceneWhileShown) {
    // The registry is shared by the process and may already hold meshes, so the test compares
    // against this starting count.
    const size_t meshes = PrimitivesRegistry::Instance().GetCount();
    EXPECT_TRUE(Frame().empty()) << "not shown";
    EXPECT_TRUE(techniques.loads.empty()) << "nothing is built before it is shown";

    renderer->ShowVideoTexture(true);
    // No frame has run since the call, so the load happens within ShowVideoTexture.
    EXPECT_EQ(techniques.loads, Strings{"common/shader/video_prim.fx::TShader"});
    EXPECT_EQ(PrimitivesRegistry::Instance().GetCount(), meshes + 1);
    const Strings shown{"common/shader/video_prim.fx::TShader 2 triangles"};
    EXPECT_EQ(Frame(), shown);
    EXPECT_EQ(Frame(), shown) << "every frame";

    // Hiding stops the drawing but keeps the mesh and the technique, which is why the load count
    // is still 1 after showing again.
    renderer->ShowVideoTexture(false);
    EXPECT_TRUE(Frame().empty());
    renderer->ShowVideoTexture(true);
    EXPECT_EQ(Frame(), shown);
    EXPECT_EQ(techniques.loads.size(), 1u) << "built once";
    EXPECT_EQ(PrimitivesRegistry::Instance().GetCount(), meshes + 1);

    video.reset();
    // Destroying the video primitive gives its mesh back to the registry.
    EXPECT_EQ(PrimitivesRegistry::Instance().GetCount(), meshes);
}

// A quad list of one quad over the whole clip space, the picture's first row at the top, with the
// material over the loaded technique.
TEST_F(VideoPrimitiveTest, TheQuadCoversTheScreen) {
    // Build is called directly, so the quad can be inspected without being shown or drawn.
    ASSERT_TRUE(video->Build());
    // A cast to a reference throws if the mesh is of another class, which fails the test instead
    // of reading a wrong object.
    auto& quad = dynamic_cast<Primitives&>(*video->GetQuad());
    EXPECT_EQ(quad.GetPrimitiveType(), 7u);
    EXPECT_EQ(quad.GetLayoutUnion(), 0x142u);
    EXPECT_EQ(quad.GetMaterial(), renderer->material.get());
    EXPECT_EQ(quad.GetRasterDesc()[1], 0u) << "no culling";
    // Mirrors the mesh's vertex in memory: 12 bytes of position, 4 of colour and 8 of texture
    // coordinates, 24 in all with no padding. That is what allows the byte comparison below.
    struct Vertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    // The corners go round from the top left: top right, bottom right, bottom left. Clip space has
    // y = 1 at the top while v = 0 is the picture's first row, so y and v run in opposite
    // directions.
    const Vertex expected[4] = {{-1, 1, 0, 0xFFFFFFFF, 0, 0},
                                {1, 1, 0, 0xFFFFFFFF, 1, 0},
                                {1, -1, 0, 0xFFFFFFFF, 1, 1},
                                {-1, -1, 0, 0xFFFFFFFF, 0, 1}};
    void* data = nullptr;
    quad.GetVertexData(&data);
    ASSERT_NE(data, nullptr);
    // Compares 4 * 24 = 96 bytes exactly, with no tolerance; even a negative zero in place of 0
    // would fail.
    EXPECT_EQ(std::memcmp(data, expected, sizeof(expected)), 0);
}

TEST_F(VideoPrimitiveTest, WithoutItsEffectNothingIsShownAndShowingTriesAgain) {
    // With no techniques the effect cannot be loaded, so the build fails and leaves no quad; a
    // frame must still run through.
    renderer->SetTechniques(nullptr);
    renderer->ShowVideoTexture(true);
    EXPECT_EQ(video->GetQuad(), nullptr);
    EXPECT_TRUE(Frame().empty());
    renderer->SetTechniques(&techniques);
    // The failure is not remembered: asking to show again builds the quad, even though the video
    // was not hidden in between.
    renderer->ShowVideoTexture(true);
    EXPECT_EQ(Frame(), Strings{"common/shader/video_prim.fx::TShader 2 triangles"});
}

}  // namespace
}  // namespace zubo::render
