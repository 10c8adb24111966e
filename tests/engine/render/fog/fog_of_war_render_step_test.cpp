// The fog passes over the recording device: quads made as primitives, drawn by a recording effect method.
#include "engine/render/fog/fog_of_war_render_step.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_caps.h"
#include "engine/render/fog/fog_of_war_mgr.h"
#include "engine/render/fog/fog_of_war_quad.h"
#include "engine/render/fog/fog_of_war_update.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/render/render_overrides.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/drawing_stand_in/stand_in_texture.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::render {
namespace {

// Techniques named after their effect files (none for "missing.fx"), materials over them, meshes
// through the primitives' registry.
class PassRenderer final : public testing::NullRenderer {
public:
    // A null return plays an effect that fails to load; otherwise the name joins file and
    // technique, as in "common/pipeline/fow_blend.fx::TShader".
    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro*, bool, const char*) override {
        if (std::string(file) == "missing.fx") {
            return nullptr;
        }
        auto& made = techniques.emplace_back();
        made.name = std::string(file) + "::" + technique;
        return &made;
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return &materials.emplace_back(technique);
    }
    IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return PrimitivesRegistry::Instance().Create(*this, type, layout, flag);
    }
    void DestroyPrimitives(IPrimitives* mesh) override { PrimitivesRegistry::Instance().Destroy(mesh); }
    // Deques, because pointers to the elements are handed out and must stay valid while more are
    // added at the end.
    std::deque<stand_in::StandInTechnique> techniques;
    std::deque<stand_in::StandInMaterial> materials;
};

// The effect method: what each drawn item held.
class RecordingMethod final : public RenderMethodEffect {
public:
    // Textures and range are copied, so a record can be checked after the pass has been given
    // other textures.
    struct Drawn {
        std::string technique;
        std::vector<std::pair<uint32_t, ITexture*>> textures;
        DrawRange range;
        uintptr_t source;
    };
    RecordingMethod() { Install(kEffect, this); }
    // Clears the slot again, so that no pointer to a destroyed method stays installed for later
    // tests.
    ~RecordingMethod() override { Install(kEffect, nullptr); }
    void Begin() override {}
    // Both ways of drawing end in Draw, so an item is recorded whichever one the caller takes.
    void DrawItem(RenderContext& item, std::span<const uint32_t>) override { Draw(item); }
    void Draw(RenderContext& item) override {
        const auto& textures = item.GetOverrides()->GetTextures();
        // The textures can be reached through the overrides and through the draw inputs; the
        // record takes the first, and this check holds the two equal.
        EXPECT_EQ(item.GetDrawInputs().textures, textures) << "the method binds the same textures";
        drawn.push_back({item.GetTechnique()->GetName(), textures, item.GetGeometry().GetRanges().back(),
                         item.GetGeometry().GetSource()});
    }
    std::vector<Drawn> drawn;
};

class FogOfWarRenderStepTest : public ::testing::Test {
protected:
    ~FogOfWarRenderStepTest() override {
        // The steps go first, then the buffers are released, all while the device and renderer
        // members still exist. Leaving steps to its own destructor would run ReleaseAll before the
        // quads are gone.
        steps.reset();
        VertexBufferMgr::Instance().ReleaseAll();
    }
    // Kept out of the fixture's constructor so that a test can change the device's capabilities
    // before the quads are made from them.
    void Make() { steps = std::make_unique<FogOfWarRenderSteps>(renderer); }

    // Members are destroyed in reverse order, so the device, declared first, outlives everything
    // made over it.
    testing::RecordingDevice device;
    PassRenderer renderer;
    RecordingMethod method;
    // The passes hold references to them until they go.
    stand_in::StandInTexture input, a, b, fogA, fogB;
    std::unique_ptr<FogOfWarRenderSteps> steps;
};

TEST_F(FogOfWarRenderStepTest, EachPassIsAQuadOfItsTechniqueDrawnWithItsTextures) {
    // Must come before Make: the corners are fixed when the quad is made, and the left edge would
    // otherwise be -1 instead of -1.001953125.
    device.Caps().SetFlag(device::kCapPixelCentersWhole, true);
    Make();
    // An assertion that ends the test, since the next line indexes the third technique.
    ASSERT_EQ(renderer.techniques.size(), 3u);
    EXPECT_EQ(renderer.techniques[2].name, "common/pipeline/fow_blend.fx::TShader");
    FogOfWarRenderStep& blend = steps->Blend();
    auto& quad = dynamic_cast<Primitives&>(*blend.GetQuad());
    EXPECT_EQ(quad.GetPrimitiveType(), 7u);
    EXPECT_EQ(quad.GetLayoutUnion(), 0x142u);
    const std::array<FogQuadVertex, 4> corners = FogOfWarQuadVertices(device.GetCaps());
    EXPECT_EQ(corners[0].x, -1.001953125f) << "the device's half-pixel corners";
    void* data = nullptr;
    quad.GetVertexData(&data);
    ASSERT_NE(data, nullptr);
    // Compares the raw bytes of all four vertices, so position, colour and texture coordinates
    // must match in both value and layout.
    EXPECT_EQ(std::memcmp(data, corners.data(), sizeof(corners)), 0);

    blend.SetTexture(0, &fogA);
    blend.SetTexture(1, &a);
    blend.SetBlendFactor(0.25f);
    blend.Draw({});
    ASSERT_EQ(method.drawn.size(), 1u);
    const RecordingMethod::Drawn& drawn = method.drawn[0];
    EXPECT_EQ(drawn.technique, "common/pipeline/fow_blend.fx::TShader");
    // Each pair is a sampler and its texture: the earlier fog at 0, the filtered fog at 1.
    EXPECT_EQ(drawn.textures, (std::vector<std::pair<uint32_t, ITexture*>>{{0, &fogA}, {1, &a}}));
    EXPECT_EQ(drawn.range, (DrawRange{0, 2, 0, 4, 0, 0}));
    EXPECT_EQ(drawn.source, quad.GetRenderContext()->GetGeometry().GetSource()) << "the quad's vertex format";
    EXPECT_NE(drawn.source, 0u);
    // The factor reaches the effect as a material parameter, an array of one float, and not
    // through the recorded item.
    EXPECT_EQ(dynamic_cast<stand_in::StandInMaterial&>(*blend.GetMaterial()).floatArrays["blend_factor"],
              std::vector<float>{0.25f});
    blend.SetEnabled(false);
    blend.Draw({});
    EXPECT_EQ(method.drawn.size(), 1u) << "a disabled pass draws nothing";
}

TEST_F(FogOfWarRenderStepTest, TheManagerRunsTheThreePassesAndAPassWithoutTechniqueDrawsNothing) {
    Make();
    FogOfWarMgr manager;
    manager.SetInputTexture(&input);
    // The ids are all 0 here because the recording method tells draws apart by technique and
    // textures, not by target.
    manager.SetTarget(FogOfWarMgr::kFilterA, {&a, 0, nullptr});
    manager.SetTarget(FogOfWarMgr::kFilterB, {&b, 0, nullptr});
    manager.SetTarget(FogOfWarMgr::kFogA, {&fogA, 0, nullptr});
    manager.SetTarget(FogOfWarMgr::kFogB, {&fogB, 0, nullptr});
    manager.SetEnabled(true);
    manager.Update(steps->Passes());
    std::vector<std::string> order;
    for (const auto& drawn : method.drawn) {
        // Drops the 16 characters of the common folder, so "common/pipeline/fow_copy.fx::TShader"
        // becomes "fow_copy.fx::TShader".
        order.push_back(drawn.technique.substr(std::string("common/pipeline/").size()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"fow_copy.fx::TShader", "fow_blur.fx::TShader", "fow_blur.fx::TShader",
                                               "fow_blend.fx::TShader"}));
    EXPECT_EQ(method.drawn[0].textures[0].second, &input);
    // The first blur draws into b, so the second, the third draw overall, has to read from it.
    EXPECT_EQ(method.drawn[2].textures[0].second, &b);

    FogOfWarRenderStep missing(renderer);
    // A failed load leaves the step without a quad, and drawing it must then do nothing: the count
    // stays at the manager's four draws.
    EXPECT_FALSE(missing.Load("missing.fx"));
    EXPECT_EQ(missing.GetQuad(), nullptr);
    missing.Draw({});
    EXPECT_EQ(method.drawn.size(), 4u);
}

// The renderer's per-frame update: nothing is loaded while the manager is off; once on, the passes are
// loaded once and run every frame.
TEST_F(FogOfWarRenderStepTest, TheFramesUpdateLoadsThePassesOnlyOnceTheManagerIsOn) {
    FogOfWarMgr manager;
    manager.SetInputTexture(&input);
    manager.SetTarget(FogOfWarMgr::kFilterA, {&a, 0, nullptr});
    manager.SetTarget(FogOfWarMgr::kFilterB, {&b, 0, nullptr});
    manager.SetTarget(FogOfWarMgr::kFogA, {&fogA, 0, nullptr});
    manager.SetTarget(FogOfWarMgr::kFogB, {&fogB, 0, nullptr});
    // The manager already has its input and targets, so being switched off is the only thing that
    // holds the loading back.
    FogOfWarUpdate update(renderer, manager);
    update.Update();
    EXPECT_TRUE(renderer.techniques.empty());
    EXPECT_EQ(update.GetSteps(), nullptr);
    manager.SetEnabled(true);
    update.Update();
    // Turned off only after the first enabled update, which needs refresh to run the copy and the
    // two blurs; the two later updates then add one blend each.
    manager.SetRefresh(false);
    update.Update();
    update.Update();
    // Still three techniques after three enabled updates: loading again on each frame would have
    // made nine.
    EXPECT_EQ(renderer.techniques.size(), 3u);
    EXPECT_EQ(method.drawn.size(), 4u + 1 + 1) << "a full filter, then a blend each frame";
}

}  // namespace
}  // namespace zubo::render
