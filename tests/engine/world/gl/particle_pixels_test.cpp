// Particle systems drawn by a world scene on llvmpipe: fixed particles of the processor kind, in the alpha
// and additive modes, lie and blend as numpy composes their textured quads
// (tests/engine/world/gl/particle_reference.py); the particle shaders' stages pass Debian's glslangValidator
// (glslang-tools) in every variant their macros make, and their techniques load on the driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_program.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/world/gpu_particle_poly.h"
#include "engine/world/gpu_particle_quads.h"
#include "engine/world/particle_poly.h"
#include "engine/world/particle_render_service.h"
#include "engine/world/sfx_render_merger.h"
#include "engine/world/space_node.h"
#include "engine/world/world_controller.h"
#include "engine/world_sfx/particle_fx_data.h"
#include "engine/world_sfx/sfx_render_res.h"
#include "engine/world_sfx/sfx_vertex_pools.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"
#include "tests/engine/world/gl/shader_stage_check.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

class ParticlePixelsTest : public EffectPixelsTest {
protected:
    void TearDown() override {
        scene.reset();
        data.loadedTexture.Release();
        EffectPixelsTest::TearDown();
    }

    // A camera-facing particle system of the blend mode whose particles stay where the test puts them: it
    // has no group, so its clock stands still, and it emits nothing in no time.
    ParticlePoly* Make(int32_t blendMode, bool gpu = false) {
        std::strcpy(data.texture, kTextureName);
        data.blendMode = blendMode;
        data.dirType = 0;
        data.alongMoveDir = false;
        data.particlesPerSecond = 4.0f;
        data.minSpriteLifespan = 2.0f;
        data.maxSpriteLifespan = 2.0f;
        data.emissionLifeSpan = 100.0f;
        data.colorType = 1;
        data.particleColor.AddKey(0.0f, 0xFFFFFFFFu);
        data.particleColor.AddKey(1.0f, 0x80FF8040u);
        data.spriteScale.AddKey(0.0f, 1.0f);
        data.scaleStyle = 0;
        data.hwRatio.AddKey(0.0f, 0.75f);
        ParticlePoly* effect = gpu ? GpuParticlePoly::Create() : ParticlePoly::Create();
        EXPECT_TRUE(effect->InitFromData(&data, 0));
        EXPECT_TRUE(scene->AddObject(effect));
        effect->SetActive(true);
        return effect;
    }
    // A live particle of half width size at the position, life fraction into its 2 s.
    static void Place(ParticlePoly& effect, const Vector3& position, float size, float fraction) {
        Emitter::Particle& particle = *effect.particles[static_cast<size_t>(effect.liveCount++)];
        effect.Emitter::InitParticle(particle, position, {}, 0.0f);
        particle.lifespan = 2.0f;
        particle.age = 2.0f * fraction;
        particle.lifeFraction = fraction;
        particle.size = size;
        particle.scale = {1.0f, 1.0f, 1.0f};
        particle.initialRotation = 0.0f;
        particle.previousPosition = position;
        // The record the GPU kind draws from, as the particle's spawn and steps leave it.
        Emitter::InstanceRecord& record = *particle.instance;
        record.position = position;
        record.width = record.height = size;
        record.lifeFraction = fraction;
        record.age = particle.age;
        record.rotation = 0.0f;
    }

    // The expected picture: numpy's composition of the particles' quads, effect by effect in each one's
    // order, their colours tinted (ARGB) as the material may tint them.
    std::vector<float> Compose(const std::vector<ParticlePoly*>& effects, int mode, uint32_t tint = 0xFFFFFFFFu) {
        const std::string inputs = zubo::testing::TempPath("particle_inputs.txt");
        const std::string expected = zubo::testing::TempPath("particle_expected.bin");
        std::ofstream out = BeginInputs(inputs);
        for (ParticlePoly* effect : effects)
            WriteQuads(out, *effect, mode, tint);
        out.close();
        return RunPictureReference("particle_reference.py", inputs, expected);
    }
    void WriteQuads(std::ofstream& out, ParticlePoly& effect, int mode, uint32_t tint) {
        const ParticlePoly::BillboardAxes axes =
            effect.BuildBillboardAxes(camera->GetSpaceNode()->GetWorldRotation(), math3d::Matrix3::Identity());
        uint32_t color = 0xFFFFFFFFu;
        for (int32_t i = 0; i < effect.liveCount; ++i) {
            Emitter::Particle& particle = *effect.particles[static_cast<size_t>(i)];
            const ParticlePoly::Look look = effect.GetLook(particle, color);
            color = look.color;
            Vector3 corners[4];
            effect.ComputeQuadCorners(particle, look, axes, corners);
            std::vector<float> values = {static_cast<float>(mode)};
            for (const Vector3& c : corners)
                values.insert(values.end(), {c.x, c.y, c.z});
            for (const int shift : {16, 8, 0, 24})
                values.push_back(static_cast<float>(color >> shift & 0xFF) * static_cast<float>(tint >> shift & 0xFF) /
                                 255.0f);
            values.insert(values.end(), {0.0f, 0.0f, 1.0f, 1.0f});
            out << Line("quad", values.data(), values.size());
        }
    }
    void ExpectComposition(const std::vector<uint8_t>& pixels, ParticlePoly& effect, int mode) {
        EffectPixelsTest::ExpectComposition(pixels, Compose({&effect}, mode));
    }

    ParticlePolyFxData data;
};

struct BlendCase {
    const char* name;
    int32_t blendMode;
    // The composition's mode: 0 by the source alpha, 2 added.
    int composition;
};

class ParticleBlendPixelsTest : public ParticlePixelsTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(ParticleBlendPixelsTest, FixedParticlesEqualNumpysCompositionOfTheirTexturedQuads) {
    ParticlePoly* effect = Make(GetParam().blendMode);
    ASSERT_NE(effect->GetMaterial(), nullptr);
    // Three overlapping particles at different points of their lives, so of different colours.
    effect->liveCount = 0;
    Place(*effect, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*effect, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
    Place(*effect, {0.9f, 0.6f, -0.5f}, 0.8f, 0.9f);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->liveCount, 3);
    EXPECT_EQ(effect->GetDrawnCount(), 3);
    ExpectComposition(pixels, *effect, GetParam().composition);
}

INSTANTIATE_TEST_SUITE_P(Modes, ParticleBlendPixelsTest,
                         ::testing::Values(BlendCase{"alpha_blend", 0, 0}, BlendCase{"additive", 2, 2}),
                         [](const ::testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

// With merged effect rendering on, two like systems draw as one batch of their particles' quads, each
// quad where it lies alone (additive, so the order inside the batch does not show).
TEST_F(ParticlePixelsTest, LikeSystemsMergedDrawTheirOwnQuadsInOneBatch) {
    WorldController::Instance().SetIsSfxMergeRender(true);
    ParticlePoly* first = Make(2);
    ParticlePoly* second = ParticlePoly::Create();
    ASSERT_TRUE(second->InitFromData(&data, 0));
    ASSERT_TRUE(scene->AddObject(second));
    second->SetActive(true);
    // What the group gives from "CanMergeRender".
    first->SetKindFlag(1);
    second->SetKindFlag(1);
    ASSERT_EQ(first->GetMergeKey(), second->GetMergeKey()) << "one texture, one variant";
    first->liveCount = second->liveCount = 0;
    Place(*first, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*first, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
    Place(*second, {0.9f, 0.6f, -0.5f}, 0.8f, 0.9f);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    WorldController::Instance().SetIsSfxMergeRender(false);
    EXPECT_EQ(SfxRenderMerger::Instance().GetMergedDrawCount(), 1u);
    EXPECT_EQ(SfxRenderMerger::Instance().GetBatchCount(), 0u) << "drawn and emptied with the scene's pass";
    EXPECT_EQ(first->GetDrawnCount(), 2);
    EXPECT_EQ(second->GetDrawnCount(), 1);
    EffectPixelsTest::ExpectComposition(pixels, Compose({first, second}, 2));
}

// A description with its own material ("DecalTech") draws through it: its shaders take the particle path
// (SPRITE_PARTICLE), the texture on stage 0 and the blend mode's blend, and its tint parameter named by
// "EffectColorName" holds the colour of the last particle written, by which numpy tints every quad.
TEST_F(ParticlePixelsTest, AnOwnMaterialDrawsTheParticlesTintedByTheLastOnesColour) {
    std::strcpy(data.decalTech, "fx/own_particle.zfx::TShader");
    std::strcpy(data.effectColorName, "TintColor");
    ParticlePoly* effect = Make(0);
    ASSERT_NE(effect->GetCustomMaterial(), nullptr);
    ASSERT_NE(effect->GetMaterial(), nullptr);
    EXPECT_EQ(effect->GetVertexFormat(), ParticlePoly::kCustomFormat);
    effect->liveCount = 0;
    Place(*effect, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*effect, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
    Place(*effect, {0.9f, 0.6f, -0.5f}, 0.8f, 0.6f);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->GetDrawnCount(), 3);
    uint32_t last = 0xFFFFFFFFu;
    for (int32_t i = 0; i < effect->liveCount; ++i)
        last = effect->GetLook(*effect->particles[static_cast<size_t>(i)], last).color;
    EffectPixelsTest::ExpectComposition(pixels, Compose({effect}, 0, last));
}

// An eligible system drawn by the GPU kind lies where numpy composes the processor kind's quads, and a
// slot that holds no live particle draws nothing, wherever its record says it is.
TEST_F(ParticlePixelsTest, TheGpuKindDrawsTheProcessorKindsPixelsAndNothingOfEmptySlots) {
    ASSERT_TRUE(GpuParticleQuads::Instance().Start());
    auto* effect = static_cast<GpuParticlePoly*>(Make(0, true));
    ASSERT_TRUE(effect->IsGpuEnabled());
    ASSERT_NE(effect->GetGpuMaterial(), nullptr);
    effect->liveCount = 0;
    Place(*effect, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*effect, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
    Place(*effect, {0.9f, 0.6f, -0.5f}, 0.8f, 0.9f);
    ASSERT_GT(effect->capacity, 4);
    Emitter::InstanceRecord& empty = effect->instances[static_cast<size_t>(effect->capacity - 1)];
    EXPECT_EQ(empty.lifeFraction, 100.0f);
    empty.position = {0.0f, 0.2f, 0.0f};
    empty.width = empty.height = 2.0f;
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->GetDrawnCount(), 3);
    ExpectComposition(pixels, *effect, 0);
    GpuParticleQuads::Instance().Shutdown();
}

TEST_F(ParticlePixelsTest, EveryVariantOfTheParticleEffectPassesGlslangAndLoads) {
    int variants = 0;
    for (const char* textures : {"TEX_COUNT_1", "TEX_COUNT_2"}) {
        for (const char* colorMode : {"VCOLOR_MODE_MUL", "VCOLOR_MODE_ADD", "VCOLOR_MODE_CHANGE"}) {
            for (const char* ratio : {"MUL_RATIO_1", "MUL_RATIO_2", "MUL_RATIO_4"}) {
                for (const char* alpha : {"TRUE", "FALSE"}) {
                    const std::vector<std::pair<std::string, std::string>> macros = {{"TEX_COUNT", textures},
                                                                                     {"VCOLOR_MODE", colorMode},
                                                                                     {"MUL_RATIO", ratio},
                                                                                     {"HSV_CHANGE_HUE", "TRUE"},
                                                                                     {"SEPARATE_ALPHA_TEX", alpha}};
                    SCOPED_TRACE(std::string(textures) + " " + colorMode + " " + ratio + " " + alpha);
                    EXPECT_TRUE(GlslangAccepts(0, "common/shader/blendadd_gl.vs", "VSMain", macros));
                    EXPECT_TRUE(GlslangAccepts(1, "common/shader/blendadd_gl.ps", "PSMain", macros));
                    ++variants;
                }
            }
        }
    }
    EXPECT_EQ(variants, 36);
    // The default record and the variants of blend modes 0 to 8 with one and two textures load.
    SfxRenderRes& resources = SfxRenderRes::Instance();
    for (int32_t mode = 0; mode < SfxRenderRes::kBlendModes; ++mode) {
        SCOPED_TRACE(mode);
        for (render::ITechnique* technique :
             {resources.GetEffect(mode, false, true, 0), resources.GetEffectTwoTex(mode, false, true, 0)}) {
            ASSERT_NE(technique, nullptr);
            EXPECT_FALSE(technique->IsPlaceholder());
        }
    }
}

TEST_F(ParticlePixelsTest, EverySoftTechniquePassesGlslangAndLoads) {
    for (const char* entry : {"VSOneTex", "VSTwoTex"})
        EXPECT_TRUE(GlslangAccepts(0, "common/shader/softparticle_gl.vs", entry, {})) << entry;
    SfxRenderRes& resources = SfxRenderRes::Instance();
    for (int32_t mode = 0; mode < SfxRenderRes::kBlendModes; ++mode) {
        SCOPED_TRACE(mode);
        for (render::ITechnique* technique :
             {resources.GetSoftTechnique(mode), resources.GetSoftTechniqueTwoTex(mode)}) {
            ASSERT_NE(technique, nullptr);
            EXPECT_FALSE(technique->IsPlaceholder());
            // The technique's pixel entry is "PS" and its name without the leading "T".
            const std::string entry = std::string("PS") + (technique->GetName() + std::strlen("T"));
            EXPECT_TRUE(GlslangAccepts(1, "common/shader/softparticle_gl.ps", entry, {})) << entry;
        }
    }
}

TEST_F(ParticlePixelsTest, EveryVariantOfTheGpuParticleEffectPassesGlslangAndLoads) {
    for (const char* color : {"COLOR_CONTROL_WHOLE_TIME", "COLOR_CONTROL_LIFESPAN",
                              "COLOR_CONTROL_MULTIPLY_WHOLE_PARTICLE", "COLOR_CONTROL_INTRP_WHOLE_PARTICLE"}) {
        for (const char* scale : {"SCALE_CONTROL_RATION", "SCALE_CONTROL_WIDTH_HEIGHT"}) {
            for (const char* sprite : {"SPR_MODE_PARTICLE_LIFE", "SPR_MODE_SPR_LIFE", "SPR_MODE_NONE"}) {
                SCOPED_TRACE(std::string(color) + " " + scale + " " + sprite);
                EXPECT_TRUE(GlslangAccepts(
                    0, "shader/gpu_particle_gl.vs", "VSMain",
                    {{"COLOR_CONTROL_MODE", color}, {"SCALE_CONTROL_MODE", scale}, {"SPR_MODE", sprite}}));
            }
        }
    }
    EXPECT_TRUE(GlslangAccepts(1, "shader/gpu_particle_gl.ps", "PSMain", {}));
    render::ITechnique* technique = renderer->CreateTechnique("shader\\gpu_particle.fx", "TShader", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    EXPECT_FALSE(technique->IsPlaceholder());
    technique->Release();
}

}  // namespace
}  // namespace zubo::world
