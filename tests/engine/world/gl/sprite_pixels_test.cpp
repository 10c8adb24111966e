// Sprites drawn by a world scene on llvmpipe: camera-facing sprites in the alpha and additive modes, plain
// and trimmed to an outline, lie and blend as numpy composes their textured triangles
// (tests/engine/world/gl/triangle_reference.py).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/sprite_fx.h"
#include "engine/world/effects/world_controller.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/sprite_fx_data.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// A convex outline inside the quad, in texture units, as fans from its first point.
constexpr float kOutline[5][2] = {{0.5f, 0.05f}, {0.95f, 0.4f}, {0.8f, 0.95f}, {0.2f, 0.95f}, {0.05f, 0.4f}};

struct SpriteCase {
    const char* name;
    int32_t blendMode;
    // The composition's mode: 0 by the source alpha, 2 added.
    int composition;
    bool trimmed;
    // Merged effect rendering on: like sprites draw as one batch.
    bool merged = false;
    // The description's own material (fixtures/own_particle.zfx), its tint parameter named by
    // "DecalColorName": the sprite's colour twice over.
    bool layered = false;
    // The own material's tint driven instead by the shader component's "TintColor" colour curve.
    bool componentTint = false;
    // The component's "AlphaMtl" curve fades the own material instead: 1 at the start, 0 at the end.
    bool alphaFade = false;
};

// Red, green at a quarter of the life, blue from half of it: keys the life fractions land on exactly.
constexpr const char* kTintComponent = R"(<Sprite><ShaderComponent><Uniforms>
  <Variables><Var Type="ColorKeyFrame" Name="TintColor" Value="Tint"/></Variables>
  <Tint><Key Time="0" Value="255,255,0,0"/><Key Time="0.25" Value="255,0,255,0"/>
    <Key Time="0.5" Value="255,0,0,255"/><Key Time="1" Value="255,0,0,255"/></Tint>
</Uniforms></ShaderComponent></Sprite>)";

constexpr const char* kAlphaComponent = R"(<Sprite><ShaderComponent><Uniforms>
  <Variables><Var Type="FloatKeyFrame" Name="AlphaMtl" Value="Fade"/></Variables>
  <Fade><Key Time="0" Value="1"/><Key Time="1" Value="0"/></Fade>
</Uniforms></ShaderComponent></Sprite>)";

class SpritePixelsTest : public EffectPixelsTest, public ::testing::WithParamInterface<SpriteCase> {
protected:
    void SetUp() override {
        EffectPixelsTest::SetUp();
        WorldController::Instance().SetIsSfxMergeRender(GetParam().merged);
    }
    void TearDown() override {
        WorldController::Instance().SetIsSfxMergeRender(false);
        scene.reset();
        for (SpriteFxData& described : data)
            described.loadedTexture.Release();
        group->Release();
        EffectPixelsTest::TearDown();
    }

    // A camera-facing sprite of the blend mode at a place, of a colour and half width; a curve of one key
    // keeps the colour over its life.
    SpriteFx* Make(SpriteFxData& described, const Vector3& at, float radius, uint32_t argb) {
        std::strcpy(described.texture, kTextureName);
        described.blendMode = GetParam().blendMode;
        described.dirType = 0;
        described.radius = radius;
        described.textureRatio = 0.75f;
        described.fxLifeSpan = 2.0f;
        described.color.AddKey(0.0f, argb);
        if (GetParam().layered) {
            std::strcpy(described.decalTech, "fx/own_particle.zfx::TShader");
            if (!GetParam().componentTint && !GetParam().alphaFade)
                std::strcpy(described.decalColorName, "TintColor");
        }
        if (GetParam().componentTint || GetParam().alphaFade) {
            const char* component = GetParam().alphaFade ? kAlphaComponent : kTintComponent;
            utils::XmlDocHandle document;
            EXPECT_TRUE(document.LoadBuffer(component, std::strlen(component)));
            EXPECT_TRUE(ReadEffectComponent(*document.Get(), "ShaderComponent", described.shader));
        }
        if (GetParam().trimmed) {
            for (const auto& p : kOutline)
                described.trim.points.push_back({p[0], p[1]});
            described.trim.pointsNumPerFrame = 5;
            described.trim.indices = {0, 1, 2, 0, 2, 3, 0, 3, 4};
        }
        SpriteFx* sprite = SpriteFx::Create();
        EXPECT_TRUE(scene->AddObject(sprite));
        sprite->GetSpaceNode()->SetPosition(at);
        sprite->SetGroup(group);
        // What the group gives from "CanMergeRender".
        sprite->SetKindFlag(1);
        EXPECT_TRUE(sprite->InitFromData(&described, 0));
        sprite->SetActive(true);
        return sprite;
    }

    // The expected picture: numpy's composition of the sprites' triangles in the order drawn.
    std::vector<float> Compose(const std::vector<SpriteFx*>& sprites, int mode) {
        const std::string inputs = zubo::testing::TempPath("sprite_inputs.txt");
        const std::string expected = zubo::testing::TempPath("sprite_expected.bin");
        std::ofstream out = BeginInputs(inputs);
        out << fogLine;
        for (SpriteFx* sprite : sprites) {
            const SpriteFx::Quad quad = sprite->BuildQuad();
            const uint32_t argb = sprite->ColorAt(0.0f);
            float tint[4] = {static_cast<float>(argb >> 16 & 0xFF), static_cast<float>(argb >> 8 & 0xFF),
                             static_cast<float>(argb & 0xFF), static_cast<float>(argb >> 24)};
            if (GetParam().componentTint) {
                const float by[4] = {static_cast<float>(componentTint >> 16 & 0xFF),
                                     static_cast<float>(componentTint >> 8 & 0xFF),
                                     static_cast<float>(componentTint & 0xFF), static_cast<float>(componentTint >> 24)};
                for (size_t c = 0; c < 4; ++c)
                    tint[c] = tint[c] * by[c] / 255.0f;
            } else if (GetParam().alphaFade) {
                tint[3] *= materialAlpha;
            } else if (GetParam().layered) {
                for (float& channel : tint)
                    channel = channel * channel / 255.0f;
            }
            // Points in quad units: the four corners, or the outline.
            std::vector<std::array<float, 2>> points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            std::vector<uint32_t> indices = {0, 1, 3, 3, 1, 2};
            if (GetParam().trimmed) {
                points.clear();
                for (const auto& p : kOutline)
                    points.push_back({p[0], p[1]});
                indices = {0, 1, 2, 0, 2, 3, 0, 3, 4};
            }
            const Vector3 across = quad.corners[1] - quad.corners[0];
            const Vector3 down = quad.corners[3] - quad.corners[0];
            for (size_t t = 0; t < indices.size(); t += 3) {
                std::vector<float> values = {static_cast<float>(mode)};
                for (size_t k = 0; k < 3; ++k) {
                    const auto& p = points[indices[t + k]];
                    const Vector3 at = quad.corners[0] + across * p[0] + down * p[1];
                    values.insert(values.end(), {at.x, at.y, at.z, tint[0], tint[1], tint[2], tint[3], p[0], p[1]});
                }
                out << Line("triangle", values.data(), values.size());
            }
        }
        out.close();
        return RunPictureReference("triangle_reference.py", inputs, expected);
    }

    FxGroup* group = FxGroup::Create();
    SpriteFxData data[3];
    // The colour the component's curve gives at the frame's life fraction.
    uint32_t componentTint = 0xFFFFFFFFu;
    // The material's alpha the "AlphaMtl" curve gives at the frame's life fraction.
    float materialAlpha = 1.0f;
    // The scene's fog as the reference reads it ("fog ..."), or nothing for none.
    std::string fogLine;
};

TEST_P(SpritePixelsTest, SpritesEqualNumpysCompositionOfTheirTexturedTriangles) {
    // Three overlapping sprites of different colours, the farthest drawn first.
    const std::vector<SpriteFx*> sprites = {Make(data[0], {1.2f, 0.8f, 1.0f}, 1.4f, 0xFFFFFFFFu),
                                            Make(data[1], {0.2f, -0.1f, 0.5f}, 1.5f, 0xC0FFC080u),
                                            Make(data[2], {-1.1f, 0.4f, 0.0f}, 1.7f, 0x80FF8040u)};
    for (SpriteFx* sprite : sprites) {
        ASSERT_NE(sprite->GetMaterial(), nullptr);
        EXPECT_EQ(sprite->GetLayeredMaterial() != nullptr, GetParam().layered);
    }
    // The scene's update does not step its effects: the test turns the sprites to the placed camera.
    Frame();
    // At the group's time 0 a member is not yet active.
    group->SetCurTimeDirectly(0.5f);
    for (SpriteFx* sprite : sprites)
        sprite->Update();
    const std::vector<uint8_t> pixels = Frame();
    for (SpriteFx* sprite : sprites)
        EXPECT_EQ(sprite->GetDrawnVertices(), GetParam().trimmed ? 5u : 4u);
    EXPECT_EQ(SfxRenderMerger::Instance().GetMergedDrawCount(), GetParam().merged ? 1u : 0u)
        << "one batch of the three like sprites";
    ExpectComposition(pixels, Compose(sprites, GetParam().composition));
}

// The scene's linear fog over sprites at different depths: blended ones go towards the fog's colour, added
// ones fade towards the background.
class SpriteFogPixelsTest : public SpritePixelsTest {};

TEST_P(SpriteFogPixelsTest, SpritesInTheScenesFogEqualNumpysFoggedComposition) {
    FogInfo& fog = scene->GetEnvironment().fog;
    fog.type = 4;
    fog.mode = 2;
    fog.SetStart(3.0f);
    fog.end = 10.0f;
    fog.exponent = 1.0f;
    fog.SetColor(0xFFC0D0E0);
    const std::vector<SpriteFx*> sprites = {Make(data[0], {1.2f, 0.8f, 2.0f}, 1.4f, 0xFFFFFFFFu),
                                            Make(data[1], {-0.8f, -0.1f, 0.0f}, 1.5f, 0xC0FFC080u)};
    Frame();
    group->SetCurTimeDirectly(0.5f);
    for (SpriteFx* sprite : sprites)
        sprite->Update();
    const std::vector<uint8_t> pixels = Frame();
    fogLine = "fog 4 3 10 1 1 192 208 224\n";
    ExpectComposition(pixels, Compose(sprites, GetParam().composition));
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteFogPixelsTest,
                         ::testing::Values(SpriteCase{"alpha_blend", 0, 0, false}, SpriteCase{"additive", 2, 2, false}),
                         [](const ::testing::TestParamInfo<SpriteCase>& info) { return info.param.name; });

// A shader component whose colour uniform changes over the sprite's life tints the own material with it:
// green a quarter into the life, blue at half of it.
class SpriteComponentPixelsTest : public SpritePixelsTest {};

TEST_P(SpriteComponentPixelsTest, TheComponentsColourTintsTheOwnMaterialAtTwoTimes) {
    const std::vector<SpriteFx*> sprites = {Make(data[0], {1.2f, 0.8f, 1.0f}, 1.4f, 0xFFFFFFFFu),
                                            Make(data[1], {-0.6f, -0.1f, 0.5f}, 1.5f, 0xC0FFC080u)};
    Frame();
    const struct {
        float groupTime;
        uint32_t tint;
    } times[] = {{0.5f, 0xFF00FF00u}, {1.0f, 0xFF0000FFu}};
    for (const auto& at : times) {
        group->SetCurTimeDirectly(at.groupTime);
        for (SpriteFx* sprite : sprites)
            sprite->Update();
        const std::vector<uint8_t> pixels = Frame();
        componentTint = at.tint;
        ExpectComposition(pixels, Compose(sprites, GetParam().composition));
    }
}

// The component's "AlphaMtl" curve fades the own material's alpha over the sprite's life: at a quarter, half
// and three quarters of it the sprites blend over the background by their colour's alpha times 0.75, 0.5
// and 0.25.
class SpriteAlphaPixelsTest : public SpritePixelsTest {};

TEST_P(SpriteAlphaPixelsTest, TheComponentsAlphaCurveFadesTheOwnMaterialAtThreeTimes) {
    const std::vector<SpriteFx*> sprites = {Make(data[0], {1.2f, 0.8f, 1.0f}, 1.4f, 0xFFFFFFFFu),
                                            Make(data[1], {-0.6f, -0.1f, 0.5f}, 1.5f, 0xC0FFC080u)};
    Frame();
    for (const float groupTime : {0.5f, 1.0f, 1.5f}) {
        SCOPED_TRACE(groupTime);
        group->SetCurTimeDirectly(groupTime);
        for (SpriteFx* sprite : sprites)
            sprite->Update();
        const std::vector<uint8_t> pixels = Frame();
        materialAlpha = 1.0f - groupTime / 2.0f;
        ExpectComposition(pixels, Compose(sprites, GetParam().composition));
    }
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteAlphaPixelsTest,
                         ::testing::Values(SpriteCase{"alpha_fade", 0, 0, false, false, true, false, true}),
                         [](const ::testing::TestParamInfo<SpriteCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteComponentPixelsTest,
                         ::testing::Values(SpriteCase{"component_tint", 0, 0, false, false, true, true}),
                         [](const ::testing::TestParamInfo<SpriteCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Sprites, SpritePixelsTest,
                         ::testing::Values(SpriteCase{"alpha_blend", 0, 0, false}, SpriteCase{"additive", 2, 2, false},
                                           SpriteCase{"alpha_blend_trimmed", 0, 0, true},
                                           SpriteCase{"additive_trimmed", 2, 2, true},
                                           SpriteCase{"alpha_blend_merged", 0, 0, false, true},
                                           SpriteCase{"additive_trimmed_merged", 2, 2, true, true},
                                           SpriteCase{"alpha_blend_layered", 0, 0, false, false, true},
                                           SpriteCase{"additive_layered", 2, 2, false, false, true}),
                         [](const ::testing::TestParamInfo<SpriteCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zubo::world
