// Pixel decals made by the program's decal factory and drawn by a scene on llvmpipe, with a decal effect
// of the tests (fixtures/decal.zfx) that projects the texture onto the plane y = 0: drawn one by one and
// merged into one batch they read back the same, and equal numpy's projection of the renderer's falloff
// texture (tests/engine/world/gl/pixel_decal_reference.py).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/decal/decal_mgr.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_material.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/hashing.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/effects/pixel_decal_batch.h"
#include "engine/world/effects/pixel_decal_merger.h"
#include "engine/world/effects/pixel_decal_object.h"
#include "engine/world/space/space_node.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// The items a queue is handed.
class CountingQueue final : public zubo::testing::NullSceneContext {
public:
    void AddRenderContext(render::RenderContext* item) override { items.push_back(item); }
    std::vector<render::RenderContext*> items;
};

// Each slot starts at -1, so a parameter the material does not have cannot pass for one that is
// zero.
std::array<float, 4> MaterialVector(render::IMaterial* material, const char* name) {
    std::array<float, 4> out{-1, -1, -1, -1};
    EXPECT_TRUE(material->GetVarVector4(common::HashString(name), out.data())) << name;
    return out;
}

class PixelDecalPixelsTest : public ScenePixelsTest {
protected:
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(render::DecalMgr::Instance().Init(*renderer));
        renderer->SetDepthTextureEnabled(true);
        ASSERT_TRUE(renderer->IsDepthTextureEnabled());
        // Add and the tests cast what CreateDecal returns to PixelDecalObject, which is right only
        // while the factory makes this kind.
        DecalObjFactory::Instance().SetPixelDecal(true);
        WorldController::Instance().SetIsSfxMergeRender(false);
        falloff = renderer->GetDecalFalloffTexture();
        ASSERT_NE(falloff, nullptr);
        // Opaque 200, 160, 112, written again as the background in Reference and as 0xC8 in the
        // darkened count: the three change together.
        scene->GetEnvironment().backgroundColor = 0xFFC8A070;
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
        // From 4 above the plane the view falls 0.6 for each 1 forward, so its centre meets y = 0
        // after 4 / 0.6 = 6.67 of z, at z = 1.67, just before the decals placed at z 2.5 to 4.
        static_cast<SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({0.0f, 4.0f, -5.0f}, Vector3{0.0f, -0.6f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
    }
    void ServeFiles() override {
        ServeSampleFiles(*res, "common/shader", {"macro_const.xml"});
        ServeFixtureFiles(*res, "common/pipeline", {"decal.zfx", "decal.vs", "decal.ps"});
    }
    // WorldController and the merger are singletons that outlive the test, so the merge switch is
    // turned on and the merger's resources are given up here. The scene goes before the merger,
    // and the base class, set up first, goes last.
    void TearDown() override {
        WorldController::Instance().SetIsSfxMergeRender(true);
        scene.reset();
        PixelDecalMerger::Instance().Release();
        ScenePixelsTest::TearDown();
    }

    struct Placement {
        Vector3 position;
        float turn;
        Vector3 scale;
        Vector2 uvMin;
        Vector2 uvMax;
        uint32_t color;
    };

    PixelDecalObject* Add(const Placement& placed) {
        IDecalObject* made = scene->CreateDecal(falloff);
        EXPECT_NE(made, nullptr);
        EXPECT_TRUE(made != nullptr && made->IsPixelDecal());
        auto* decal = static_cast<PixelDecalObject*>(made);
        SpaceNode& node = *static_cast<SpaceNode*>(decal->GetSpaceNode());
        node.SetPosition(placed.position);
        node.RotateY(placed.turn);
        node.SetScale(placed.scale);
        decal->SetUVRect(placed.uvMin, placed.uvMax);
        decal->SetColor(placed.color);
        return decal;
    }

    // Matrices, texture rectangles and colours are read from the engine's objects at the time of
    // the call, so the camera and the decals must still stand as they did in the frames compared.
    // The result holds four floats a pixel, the fourth zero where the pixel is to be left out of
    // the comparison.
    std::vector<float> Reference(const std::vector<PixelDecalObject*>& decals) {
        render::ICameraBase& view = *camera->GetRenderCamera();
        const float size[2] = {kWidth, kHeight};
        const float background[3] = {0xC8, 0xA0, 0x70};
        std::ostringstream inputs;
        inputs << Line("view", view.GetViewMatrix().Data(), 16)
               << Line("projection", view.GetProjection(false).Data(), 16) << Line("size", size, 2)
               << Line("background", background, 3);
        for (PixelDecalObject* decal : decals) {
            // A decal line is 24 numbers: the 16 of the world matrix, the texture rectangle as u
            // low, u high, v low, v high, then red, green, blue and alpha.
            std::vector<float> values(decal->GetSpaceNode()->GetWorldMatrix().Data(),
                                      decal->GetSpaceNode()->GetWorldMatrix().Data() + 16);
            const std::array<float, 4>& rect = decal->GetTextureTransform();
            const std::array<float, 4> color = decal->GetColorFloats();
            values.insert(values.end(), rect.begin(), rect.end());
            values.insert(values.end(), color.begin(), color.end());
            inputs << Line("decal", values.data(), values.size());
        }
        const std::string path = zubo::testing::TempPath("pixel_decal_inputs.txt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the script opens it.
        std::ofstream(path) << inputs.str();
        return RunPictureReference("pixel_decal_reference.py", path,
                                   zubo::testing::TempPath("pixel_decal_expected.bin"));
    }

    render::ITexture* falloff = nullptr;
};

TEST_F(PixelDecalPixelsTest, ANewDecalsDefaultsAndItsSortLayer) {
    auto* decal = static_cast<PixelDecalObject*>(scene->CreateDecal(falloff));
    ASSERT_NE(decal, nullptr);
    ASSERT_TRUE(decal->IsPixelDecal());
    ASSERT_NE(decal->GetMaterial(), nullptr) << "the decal effect did not load";
    Vector2 low{-1, -1}, high{-1, -1};
    EXPECT_TRUE(decal->GetUVRect(&low, &high));
    EXPECT_EQ(low, (Vector2{0, 0}));
    EXPECT_EQ(high, (Vector2{1, 1}));
    EXPECT_EQ(MaterialVector(decal->GetMaterial(), "TextureTransform0"), (std::array<float, 4>{0, 1, 0, 1}));
    EXPECT_EQ(decal->GetBlendMode(), 0);
    EXPECT_EQ(MaterialVector(decal->GetMaterial(), "blend_op"), SfxRenderRes::GetBlendOp(0));
    EXPECT_EQ(decal->GetRenderContext()->GetQueueId(), 96);
    EXPECT_EQ(decal->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(decal->GetProjector(), nullptr);
    EXPECT_EQ(decal->GetBatchKey(), PixelDecalBatchKey(falloff, 0));
    EXPECT_EQ(decal->GetSpaceNode()->GetBoundingBox(kLocalSpace).max, (Vector3{0.5f, 0.5f, 0.5f}));

    // The level is added to the base queue 96: 2 gives 98, and -100 gives -4, which reads back as
    // 252, its value modulo 256.
    decal->SetRenderLevel(2);
    EXPECT_EQ(decal->GetRenderContext()->GetQueueId(), 98);
    EXPECT_EQ(decal->GetRenderLevel(), 0) << "the level children inherit stays";
    decal->SetRenderLevel(-100);
    EXPECT_EQ(decal->GetRenderContext()->GetQueueId(), 252);

    decal->SetColor(0x80FF4000);
    EXPECT_EQ(decal->GetColor(), 0x80FF4000u);
    EXPECT_EQ(decal->GetColorFloats(), (std::array<float, 4>{1.0f, 64 / 255.0f, 0.0f, 128 / 255.0f}));
    decal->SetUVRect({0.25f, 0.5f}, {0.75f, 1.0f});
    EXPECT_EQ(MaterialVector(decal->GetMaterial(), "TextureTransform0"),
              (std::array<float, 4>{0.25f, 0.75f, 0.5f, 1.0f}));
    decal->Release();
    EXPECT_EQ(DecalObjFactory::Instance().GetLiveCount(), 0u);
}

TEST_F(PixelDecalPixelsTest, EachBlendModeSetsItsCodeStatesAndKey) {
    auto* decal = static_cast<PixelDecalObject*>(scene->CreateDecal(falloff));
    ASSERT_NE(decal, nullptr);
    ASSERT_NE(decal->GetMaterial(), nullptr);
    // (mode, "blend_op", blend preset of the render-state index)
    struct Row {
        int32_t mode;
        std::array<float, 4> code;
        render::BlendPreset preset;
    };
    using enum render::BlendPreset;
    // Modes 2, 4, 5, 8 and 12 share the additive preset, and the third number of the code tells 5,
    // 8 and 12 from the others; 2 and 4 differ in nothing here but the batch key.
    const Row rows[] = {{0, {5, 6, 1, 0}, Alpha},      {1, {3, 4, 1, 0}, ColorBlend}, {2, {5, 2, 1, 0}, Additive},
                        {3, {9, 1, 1, 1}, Multiply},   {4, {5, 2, 1, 0}, Additive},   {5, {5, 2, 4, 0}, Additive},
                        {6, {5, 6, 4, 0}, Alpha},      {7, {5, 6, 2, 0}, Alpha},      {8, {5, 2, 2, 0}, Additive},
                        {12, {5, 2, 100, 0}, Additive}};
    const uint32_t base = PixelDecalBatchKey(falloff, 0);
    for (const Row& row : rows) {
        // A new decal already has mode 0, and setting the mode it has writes nothing, so the first
        // row checks the state the decal was made with.
        decal->SetBlendMode(row.mode);
        EXPECT_EQ(MaterialVector(decal->GetMaterial(), "blend_op"), row.code) << row.mode;
        EXPECT_EQ(decal->GetRenderContext()->GetStates(render::kBlendSlot),
                  render::RenderStateCache::Instance().GetBlendPreset(row.preset, true))
            << row.mode;
        EXPECT_EQ(decal->GetBatchKey(), base + static_cast<uint32_t>(row.mode)) << row.mode;
    }
    // The same mode again leaves a material value written since alone.
    const float stray[4] = {7, 7, 7, 7};
    decal->GetMaterial()->SetFloatArray(common::HashString("blend_op"), stray, 4, "blend_op");
    // The loop's last row left the decal at mode 12; after another last row this would be a real
    // change and overwrite the stray value.
    decal->SetBlendMode(12);
    EXPECT_EQ(MaterialVector(decal->GetMaterial(), "blend_op"), (std::array<float, 4>{7, 7, 7, 7}));
    decal->Release();
}

TEST_F(PixelDecalPixelsTest, AloneEachDecalIsOneItemMergedAGroupIsOne) {
    std::vector<PixelDecalObject*> decals;
    // Same texture and same blend mode 0, so all three have one batch key and form one group once
    // merging is on.
    for (int i = 0; i < 3; ++i)
        decals.push_back(Add({{i * 1.5f, 0, 3}, 0, {1, 1, 1}, {0, 0}, {1, 1}, 0xFFFFFFFF}));
    CountingQueue queue;
    for (PixelDecalObject* decal : decals)
        decal->Submit(queue, {});
    ASSERT_EQ(queue.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(queue.items[i], decals[i]->GetRenderContext());
    EXPECT_STREQ(decals[0]->GetMaterial()->GetMacro("DECAL_MERGE"), "FALSE");

    queue.items.clear();
    WorldController::Instance().SetIsSfxMergeRender(true);
    for (PixelDecalObject* decal : decals)
        decal->Submit(queue, {});
    EXPECT_TRUE(queue.items.empty()) << "merged decals wait for their group";
    // DrawAll hands over one item a group and leaves no groups behind, so decals have to be
    // submitted again before the next call.
    PixelDecalMerger::Instance().DrawAll(queue);
    ASSERT_EQ(queue.items.size(), 1u);
    EXPECT_EQ(queue.items[0], decals[0]->GetRenderContext()) << "the first decal lends its item";
    EXPECT_STREQ(decals[0]->GetMaterial()->GetMacro("DECAL_MERGE"), "TRUE");
    // One item has one world matrix, which cannot hold three placements; the identity leaves the
    // vertices where the merged buffer puts them.
    EXPECT_EQ(queue.items[0]->GetWorldMatrix(), render::RenderContext::kIdentityMatrix);
    const auto& allocations = PixelDecalMerger::Instance().GetPool()->GetAllocations();
    ASSERT_FALSE(allocations.empty());
    // Eight corners and twelve triangles a box: 3 * 8 = 24 vertices and 3 * 12 = 36 triangles.
    EXPECT_EQ(allocations.back().vertexCount, 24u);
    EXPECT_EQ(allocations.back().primitiveCount, 12u * 3) << "36 indices a decal";
    EXPECT_EQ(PixelDecalMerger::Instance().GetGroupCount(), 0u);

    // A second blend mode is a second group; a decal switched off draws in neither.
    queue.items.clear();
    // Decal 0 stays at mode 0, decal 1 moves to mode 2 and decal 2 is off, which leaves two groups
    // of one decal each.
    decals[1]->SetBlendMode(2);
    decals[2]->SetDrawEnabled(false);
    for (PixelDecalObject* decal : decals)
        decal->Submit(queue, {});
    PixelDecalMerger::Instance().DrawAll(queue);
    EXPECT_EQ(queue.items.size(), 2u);
    WorldController::Instance().SetIsSfxMergeRender(false);
    queue.items.clear();
    for (PixelDecalObject* decal : decals)
        decal->Submit(queue, {});
    EXPECT_EQ(queue.items.size(), 2u);
}

TEST_F(PixelDecalPixelsTest, MergedAndAloneReadBackTheSameAsNumpysProjection) {
    // The three differ in height, turn, size, texture rectangle and colour, so that a value lost
    // on the way into the merged vertices shows in the picture.
    const std::vector<PixelDecalObject*> decals = {
        Add({{-2.2f, 0.1f, 3.0f}, 0.3f, {2.5f, 1.0f, 2.0f}, {0, 0}, {1, 1}, 0xFFFFFFFF}),
        Add({{0.6f, -0.2f, 4.0f}, -0.5f, {2.0f, 1.5f, 3.0f}, {0.25f, 0.0f}, {0.75f, 1.0f}, 0xC0FFFFFF}),
        Add({{3.0f, 0.0f, 2.5f}, 1.2f, {1.5f, 2.0f, 1.5f}, {0.0f, 0.5f}, {1.0f, 1.0f}, 0xFF808080}),
    };
    // Each kept picture follows a frame in the same mode whose pixels are dropped, so neither is
    // the first one drawn after a switch.
    Frame();
    const std::vector<uint8_t> alone = Frame();
    WorldController::Instance().SetIsSfxMergeRender(true);
    Frame();
    const std::vector<uint8_t> merged = Frame();
    // A pool shows that the merger was at work; two pictures drawn alone would agree as well and
    // prove nothing.
    ASSERT_NE(PixelDecalMerger::Instance().GetPool(), nullptr);

    const std::vector<float> reference = Reference(decals);
    ASSERT_EQ(reference.size(), alone.size());
    int compared = 0, darkened = 0, wrong = 0, apart = 0;
    for (size_t i = 0; i < reference.size(); i += 4) {
        // Along the boxes' edges the two inverse matrices may cut a pixel apart.
        if (reference[i + 3] == 0.0f)
            continue;
        ++compared;
        // The bytes are promoted to int before the subtraction, so a difference may be negative;
        // one level is let through. Channels are counted, so a pixel can add three.
        for (int c = 0; c < 3; ++c)
            apart += std::abs(alone[i + c] - merged[i + c]) > 1 ? 1 : 0;
        // Red below 180 where the bare background is 200: a pixel some decal has darkened.
        darkened += reference[i] < 0xC8 - 20.0f ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            wrong += std::abs(static_cast<float>(alone[i + c]) - reference[i + c]) > 6.0f ? 1 : 0;
    }
    // Zero errors would also come from a reference that leaves out every pixel or shows no decal,
    // so more than 80% of the pixels must be compared and more than 800 of them darkened.
    EXPECT_GT(compared, kWidth * kHeight * 8 / 10);
    EXPECT_GT(darkened, 800);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(apart, 0) << "merged and alone differ";
}

}  // namespace
}  // namespace zubo::world
