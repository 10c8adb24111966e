// The particle system's textures and vertex formats on the stand-in renderer: a sprite sheet's frames
// and their blending, plain textures, the sheet's time taken as lifespan, and formats 2 to 5 byte by byte.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/math3d/rect.h"
#include "engine/utils/hashing.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/gpu_particle_poly.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/space/scene_macro.h"
#include "engine/world/effects/sfx_render_object.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "tests/engine/world/effects/sprite_sheet_stand_in.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/texture_giver.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::SpriteSheetStandIn;

// "sheet4.spr": four frames of 100 ms; "sheet1.spr": one; "sheet65.spr": 65 of 10 ms; "still.spr": four
// frames of no time; "mixed.spr": four frames of 100 ms on more than one texture; other
// names plain textures, but for those with "missing" in them.
class SheetRenderer final : public testing::RenderStandIn {
public:
    render::ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t, common::AsyncData**,
                                  int32_t) override {
        const std::string text = name;
        loads.push_back(text + " " + std::to_string(mipCount));
        SpriteSheetStandIn* made = text == "sheet4.spr"    ? new SpriteSheetStandIn(4, 100.0f)
                                   : text == "sheet1.spr"  ? new SpriteSheetStandIn(1, 100.0f)
                                   : text == "sheet65.spr" ? new SpriteSheetStandIn(65, 10.0f)
                                   : text == "still.spr"   ? new SpriteSheetStandIn(4, 0.0f)
                                   : text == "mixed.spr"   ? new SpriteSheetStandIn(4, 100.0f)
                                                           : nullptr;
        if (made != nullptr) {
            made->name = text;
            made->singleTexture = text != "mixed.spr";
            return sheet = made;
        }
        return text.find("missing") == std::string::npos ? new testing::StandInTexture(text, liveTextures) : nullptr;
    }
    SpriteSheetStandIn* sheet = nullptr;
    std::vector<std::string> loads;
};

float FloatAt(const uint8_t* bytes, size_t offset) {
    float value = 0.0f;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

uint32_t WordAt(const uint8_t* bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

class ParticleSpriteTest : public ::testing::Test {
protected:
    ParticleSpriteTest() {
        data.particlesPerSecond = 10.0f;
        data.minSpriteLifespan = 2.0f;
        data.maxSpriteLifespan = 2.0f;
        data.emissionLifeSpan = 100.0f;
        data.sprStartRandom = false;
        data.alongMoveDir = false;
        data.particleColor.AddKey(0.0f, 0x80102030u);
        data.spriteScale.AddKey(0.0f, 1.0f);
        data.scaleStyle = 1;
        data.spriteHeight.AddKey(0.0f, 1.0f);
        data.minRadius = data.maxRadius = 1.0f;
    }
    ~ParticleSpriteTest() override {
        if (effect != nullptr)
            effect->Release();
        group->Release();
        data.loadedTexture.Release();
        // The variants the stand-in could not give stay out of the next test.
        SfxRenderRes::Instance().ReleaseAll();
    }
    ParticlePoly& Make(const char* texture, bool spriteBlend, int32_t workMode = 0, bool gpu = false) {
        std::strcpy(data.texture, texture);
        data.isSprBlend = spriteBlend;
        data.sprWorkMode = workMode;
        effect = gpu ? GpuParticlePoly::Create() : ParticlePoly::Create();
        effect->SetGroup(group);
        EXPECT_TRUE(effect->InitFromData(&data, 0));
        return *effect;
    }
    // A particle at the origin, fraction into its 2 s life.
    Emitter::Particle& Spawn(float fraction) {
        Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
        effect->InitParticle(particle, {}, {}, 0.0f);
        particle.lifespan = 2.0f;
        particle.lifeFraction = fraction;
        particle.age = 2.0f * fraction;
        return particle;
    }

    SheetRenderer renderer;
    zubo::testing::EngineWideLog log;
    testing::RecordingSfxSettings settings;
    FxGroup* group = FxGroup::Create();
    ParticlePolyFxData data;
    ParticlePoly* effect = nullptr;
};

TEST_F(ParticleSpriteTest, TexturesLoadOnceAsOneLevelAndDecideTheSpriteSettings) {
    struct Case {
        const char* texture;
        bool askBlend;
        bool sheet;
        bool blend;
        int32_t workMode;
        int32_t format;
    };
    // A one-frame sheet never blends; a plain texture has no sprite animation.
    const Case cases[] = {{"sheet4.spr", true, true, true, 0, ParticlePoly::kSpriteBlendFormat},
                          {"sheet4.spr", false, true, false, 0, ParticlePoly::kPlainFormat},
                          {"sheet1.spr", true, true, false, 0, ParticlePoly::kPlainFormat},
                          {"plain.dds", true, false, false, 2, ParticlePoly::kPlainFormat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texture) + (c.askBlend ? " blend" : ""));
        data.loadedTexture.Release();
        renderer.loads.clear();
        ParticlePoly& made = Make(c.texture, c.askBlend);
        EXPECT_EQ(made.IsSpriteSheet(), c.sheet);
        EXPECT_EQ(made.spriteBlend, c.blend);
        EXPECT_EQ(made.sprWorkMode, c.workMode);
        EXPECT_EQ(made.GetVertexFormat(), c.format);
        // A second effect of the description shares its texture.
        ParticlePoly* second = ParticlePoly::Create();
        second->SetGroup(group);
        EXPECT_TRUE(second->InitFromData(&data, 0));
        EXPECT_EQ(second->GetTexture(), made.GetTexture());
        second->Release();
        EXPECT_EQ(renderer.loads, std::vector<std::string>{std::string(c.texture) + " 1"});
        effect->Release();
        effect = nullptr;
    }
    data.loadedTexture.Release();
    Make("missing.dds", false);
    EXPECT_TRUE(log.Contains("Failed to load particle's texture file missing.dds!"));
    EXPECT_EQ(effect->GetTexture(), nullptr);
}

TEST_F(ParticleSpriteTest, ASheetsTimeBecomesTheLifespanOfParticlesThatLiveNoTimeAndItsRateTheEffects) {
    data.minSpriteLifespan = 0.005f;
    data.maxSpriteLifespan = 3.0f;
    data.sprSpeedRate = 1.5f;
    Make("sheet4.spr", false);
    EXPECT_FLOAT_EQ(effect->minLifespan, 0.4f);
    EXPECT_FLOAT_EQ(effect->maxLifespan, 3.0f);
    EXPECT_FLOAT_EQ(renderer.sheet->speedRate, 1.5f);
    // The effect's frame rate replaces the speed rate on the sheet.
    effect->SetFrameRate(2.0f);
    EXPECT_FLOAT_EQ(effect->GetFrameRate(), 2.0f);
    EXPECT_FLOAT_EQ(renderer.sheet->speedRate, 2.0f);
}

TEST_F(ParticleSpriteTest, FramesFollowTheLifeOrTheAgeAndTheLastFrameShowsAtDeath) {
    struct Case {
        const char* texture;
        int32_t workMode;
        float fraction;
        uint32_t index;
        float left;
        uint32_t weight;
    };
    // Work mode 0: s = f x 400 ms; mode 1: s = age x 1000 x rate (1) = f x 2000 ms; both mod 400 ms.
    const Case cases[] = {{"sheet4.spr", 0, 0.3f, 1, 0.25f, 204},  // 120 ms: 20% into frame 1
                          {"sheet4.spr", 0, 1.0f, 3, 0.75f, 0},    // 399.96 ms: the last frame
                          {"sheet4.spr", 1, 0.1f, 2, 0.5f, 255},   // 200 ms
                          {"still.spr", 0, 0.6f, 0, 0.0f, 255},    // no time: frame 0
                          {"plain.dds", 0, 0.6f, 0, 0.0f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texture) + " " + std::to_string(c.fraction));
        data.loadedTexture.Release();
        Make(c.texture, false, c.workMode);
        const ParticlePoly::SpriteFrame frame = effect->GetSpriteFrame(Spawn(c.fraction), true);
        EXPECT_EQ(frame.index, c.index);
        EXPECT_FLOAT_EQ(frame.rect[0], c.left);
        EXPECT_NEAR(static_cast<float>(frame.weight), static_cast<float>(c.weight), 1.0f);
        effect->Release();
        effect = nullptr;
    }
}

TEST_F(ParticleSpriteTest, BlendedFramesAreWrittenByteByByte) {
    Make("sheet4.spr", true);
    Spawn(0.3f);
    ASSERT_EQ(effect->GetVertexFormat(), ParticlePoly::kSpriteBlendFormat);
    std::vector<uint8_t> bytes(4 * 48 + 8, 0xEE);
    effect->FillVertices(bytes.data(), ParticlePoly::kSpriteBlendFormat, 5, ParticlePoly::BillboardAxes{});
    // 120 ms: frame 1 (0.25 to 0.5) at weight (1 - 0.2) x 255, truncated in single precision to 203, then frame 2 (0.5
    // to 0.75).
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const float us[4] = {0.25f, 0.5f, 0.5f, 0.25f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const uint8_t* v = bytes.data() + 48 * i;
        EXPECT_EQ(FloatAt(v, 0), corners[i][0]);
        EXPECT_EQ(FloatAt(v, 4), corners[i][1]);
        EXPECT_EQ(FloatAt(v, 20), -1.0f);
        EXPECT_EQ(WordAt(v, 24), 0xCB102030u);
        EXPECT_EQ(WordAt(v, 28), 0x80808080u);
        EXPECT_FLOAT_EQ(FloatAt(v, 32), us[i]);
        EXPECT_FLOAT_EQ(FloatAt(v, 36), vs[i]);
        EXPECT_FLOAT_EQ(FloatAt(v, 40), us[i] + 0.25f);
        EXPECT_FLOAT_EQ(FloatAt(v, 44), vs[i]);
    }
    // Nothing past the particle's four vertices.
    EXPECT_EQ(WordAt(bytes.data(), 4 * 48), 0xEEEEEEEEu);
}

// Blending two frames is pointless at 15 frames a second or more: over the shortest life in work mode 0,
// at the sheet's own time by the speed rate in work mode 1. A render level change rebuilds the material.
TEST_F(ParticleSpriteTest, PointlessSpriteBlendingIsWarnedAndALevelChangeRebuildsTheMaterial) {
    const struct {
        int32_t workMode;
        float lifespan;
        float speed;
        bool warned;
    } cases[] = {{0, 2.0f, 1.0f, false}, {0, 0.2f, 1.0f, true}, {1, 2.0f, 1.0f, false}, {1, 2.0f, 2.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.workMode) + " " + std::to_string(c.speed));
        zubo::testing::EngineWideLog caseLog;
        data.loadedTexture.Release();
        data.minSpriteLifespan = c.lifespan;
        data.sprSpeedRate = c.speed;
        Make("sheet4.spr", true, c.workMode);
        // Four frames in 400 ms: 4 / 0.2 s or 4000 / 400 x 2 give 20.
        EXPECT_EQ(caseLog.Contains("spr frame per second is 20, spr blend is not needed:"), c.warned);
        effect->Release();
        effect = nullptr;
    }
    // A renderer that gives a material, while it lives.
    zubo::testing::NullTexture plain;
    render::stand_in::StandInTechnique technique;
    render::stand_in::StandInMaterial material{&technique};
    testing::TextureGiver giver;
    giver.give = &plain;
    giver.technique = &technique;
    giver.material = &material;
    data.loadedTexture.Release();
    Make("plain.dds", false);
    ASSERT_EQ(effect->GetMaterial(), &material);
    effect->OnRenderLevelChanged(3);
    EXPECT_EQ(material.rebuilds, 1);
    effect->Release();
    effect = nullptr;
    data.loadedTexture.Release();
    SfxRenderRes::Instance().ReleaseAll();
}

// Particles of a description with trim outlines draw their frame's outline in the quad: its points
// placed between the corners, its texture coordinates within the frame, its indices after the base.
TEST_F(ParticleSpriteTest, TrimmedParticlesDrawTheirFramesOutline) {
    // Two frames of three points; a frame past them takes the first's outline.
    data.trim.pointsNumPerFrame = 3;
    data.trim.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    data.trim.indices = {0, 1, 2};
    Make("sheet4.spr", true);
    EXPECT_EQ(effect->GetTrim(), nullptr) << "blended frames draw quads";
    effect->Release();
    effect = nullptr;
    data.loadedTexture.Release();
    Make("sheet4.spr", false);
    ASSERT_EQ(effect->GetTrim(), &data.trim);
    EXPECT_EQ(effect->GetVerticesPerParticle(), 3u);
    EXPECT_EQ(effect->GetTrianglesPerParticle(), 1u);
    Spawn(0.3f);  // 120 ms: frame 1, u 0.25 to 0.5
    Spawn(0.8f);  // 320 ms: frame 3, outside the outlines
    std::vector<uint8_t> bytes(6 * 36 + 4, 0xEE);
    std::vector<uint16_t> indices(6, 0xEEEE);
    effect->FillVertices(bytes.data(), ParticlePoly::kPlainFormat, 5, ParticlePoly::BillboardAxes{}, indices.data(),
                         10);
    // The quad runs from (-1, 1) at the top left to (1, -1); a point (x, y) lies at (2x - 1, 1 - 2y).
    const struct {
        float x, y, u, v;
    } expected[6] = {{0.0f, 1.0f, 0.375f, 0.0f}, {1.0f, -1.0f, 0.5f, 1.0f}, {-1.0f, -1.0f, 0.25f, 1.0f},
                     {-1.0f, 1.0f, 0.75f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f},  {0.0f, -1.0f, 0.875f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const uint8_t* v = bytes.data() + 36 * i;
        EXPECT_FLOAT_EQ(FloatAt(v, 0), expected[i].x);
        EXPECT_FLOAT_EQ(FloatAt(v, 4), expected[i].y);
        EXPECT_FLOAT_EQ(FloatAt(v, 28), expected[i].u);
        EXPECT_FLOAT_EQ(FloatAt(v, 32), expected[i].v);
    }
    EXPECT_EQ(WordAt(bytes.data(), 6 * 36), 0xEEEEEEEEu) << "nothing past the two outlines";
    EXPECT_EQ(indices, (std::vector<uint16_t>{10, 11, 12, 13, 14, 15}));
}

TEST_F(ParticleSpriteTest, SoftAndCustomFormatsCarryTheCentreFrameAndFourWords) {
    Make("sheet4.spr", true);
    Emitter::Particle& particle = Spawn(0.55f);
    particle.position = {0.5f, -2.0f, 4.0f};
    struct Case {
        int32_t format;
        uint32_t stride;
        uint32_t centre;  // 0: none
    };
    const Case cases[] = {{ParticlePoly::kSoftFormat, 52, 36},
                          {ParticlePoly::kSoftSpriteBlendFormat, 64, 48},
                          {ParticlePoly::kCustomFormat, 52, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ParticlePoly::GetFormatStride(c.format), c.stride);
        std::vector<uint8_t> bytes(4 * c.stride, 0xEE);
        effect->FillVertices(bytes.data(), c.format, 1, ParticlePoly::BillboardAxes{});
        for (int i = 0; i < 4; ++i) {
            const uint8_t* v = bytes.data() + c.stride * i;
            // The soft format leaves its three floats after the position cleared.
            EXPECT_EQ(FloatAt(v, 20), c.format == ParticlePoly::kSoftFormat ? 0.0f : -1.0f);
            if (c.centre != 0) {
                EXPECT_EQ(FloatAt(v, c.centre), 0.5f);
                EXPECT_EQ(FloatAt(v, c.centre + 4), -2.0f);
                EXPECT_EQ(FloatAt(v, c.centre + 8), 4.0f);
                // 220 ms of 400: frame 2.
                EXPECT_EQ(WordAt(v, c.centre + 12), 2u);
            } else {
                for (uint32_t word = 0; word < 4; ++word)
                    EXPECT_EQ(WordAt(v, 36 + 4 * word), 0u);
            }
        }
    }
}

// A texture whose alpha comes apart from its colours.
class SeparateAlphaTexture final : public zubo::testing::NullTexture {
public:
    bool HasSeparateAlpha() override { return true; }
};

// A description that names its own technique ("DecalTech"): the material is made of it with the particle
// path of its shaders chosen, the draw item takes an instance of it, the particles draw in format 5 with
// the identity values of its first four named textures in name order, and the scene's macros reach it.
TEST_F(ParticleSpriteTest, AnOwnMaterialDrawsItsTexturesSlotsInFormat5AndTakesTheScenesMacros) {
    SeparateAlphaTexture alphaTexture;
    render::stand_in::StandInTechnique technique;
    render::stand_in::StandInMaterial own{&technique};
    render::stand_in::StandInMaterial instance{&technique};
    const auto param = [](const char* name, uint32_t identity) {
        return render::TextureParamInfo{name, common::HashString(name), identity};
    };
    instance.textureParams = {param("TexB", 22), param("", 5),      param("TexA", 11),
                              param("TexD", 44), param("TexC", 33), param("TexE", 55)};
    testing::TextureGiver giver;
    giver.give = &alphaTexture;
    giver.technique = &technique;
    giver.material = &own;
    giver.instance = &instance;
    std::strcpy(data.decalTech, "fx/own.zfx::TShader");
    Make("own.dds", true);
    EXPECT_EQ(giver.techniques,
              std::vector<std::string>{"fx/own.zfx TShader SPRITE_PARTICLE=1 SEPARATE_ALPHA_TEX=TRUE"})
        << "made once, with the particle path and the separate alpha";
    EXPECT_EQ(effect->GetCustomMaterial(), &own);
    EXPECT_EQ(giver.instanceSources, std::vector<render::IMaterial*>{&own});
    ASSERT_EQ(effect->GetMaterial(), &instance);
    EXPECT_EQ(instance.floatArrays["blend_op"].size(), 4u);
    EXPECT_EQ(effect->GetVertexFormat(), ParticlePoly::kCustomFormat);
    EXPECT_EQ(effect->GetTrim(), nullptr);
    Spawn(0.5f);
    Spawn(0.25f);
    std::vector<uint8_t> bytes(8 * 52, 0xEE);
    effect->FillVertices(bytes.data(), ParticlePoly::kCustomFormat, 2, ParticlePoly::BillboardAxes{});
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        for (uint32_t word = 0; word < 4; ++word)
            EXPECT_EQ(WordAt(bytes.data() + 52 * i, 36 + 4 * word), 11u * (word + 1));
    }
    EXPECT_EQ(instance.texturesSet, (std::vector<std::string>{"TexB", "TexA", "TexD", "TexC"}))
        << "textures the shader component does not set are bound again, once";
    effect->FillVertices(bytes.data(), ParticlePoly::kCustomFormat, 2, ParticlePoly::BillboardAxes{});
    EXPECT_EQ(instance.texturesSet.size(), 4u);

    // The scene's macros: only those the material has, with another value; then a new instance.
    own.macroValues = {{"FOG_ENABLE", "FALSE"}, {"SKY_ENABLE", "TRUE"}};
    const SceneMacro macros[] = {{"FOG_ENABLE", "TRUE"}, {"SKY_ENABLE", "TRUE"}, {"LIT_ENABLE", "TRUE"}};
    effect->SetMode2D(true);
    ASSERT_NE(effect->GetRenderObject(), nullptr);
    const uint8_t level = effect->GetRenderObject()->level;
    effect->OnSceneMacros(macros, 3);
    EXPECT_EQ(effect->GetRenderObject()->level, level) << "the 2D level stands";
    EXPECT_EQ(own.macroValues["FOG_ENABLE"], "TRUE");
    EXPECT_EQ(own.macroValues.count("LIT_ENABLE"), 0u);
    EXPECT_EQ(own.rebuilds, 1);
    EXPECT_EQ(giver.instanceSources.size(), 2u);
    EXPECT_EQ(effect->GetMaterial(), &instance);
    effect->OnSceneMacros(macros, 3);
    EXPECT_EQ(own.rebuilds, 1) << "nothing changed";
    EXPECT_EQ(giver.instanceSources.size(), 2u);
    effect->Release();
    effect = nullptr;
    data.loadedTexture.Release();
    EXPECT_EQ(own.references, 1) << "the effect and the description gave theirs back";
    EXPECT_EQ(instance.references, 1);
}

}  // namespace
}  // namespace zubo::world

namespace zubo::world {
namespace {

// The GPU kind takes a sheet's frames as it stores them, at most 64 of them.
TEST_F(ParticleSpriteTest, TheGpuKindKeysTheSheetsFramesAndLeavesLargerSheetsToTheProcessor) {
    auto& gpu = static_cast<GpuParticlePoly&>(Make("sheet4.spr", false, 1, true));
    EXPECT_TRUE(gpu.IsGpuEligible());
    ASSERT_EQ(gpu.GetSpriteKeyCount(), 4);
    EXPECT_EQ(gpu.GetSpriteInfo(), (GpuParticlePoly::Float4{4.0f, 100.0f, 1.0f, 0.0f}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gpu.GetSpriteKeys()[static_cast<size_t>(i)],
                  (GpuParticlePoly::Float4{i / 4.0f, 0.0f, (i + 1) / 4.0f, 1.0f}));
    EXPECT_STREQ(gpu.GetMacros().spriteMode, "SPR_MODE_SPR_LIFE");
    effect->Release();
    effect = nullptr;
    data.loadedTexture.Release();
    EXPECT_FALSE(static_cast<GpuParticlePoly&>(Make("sheet65.spr", false, 0, true)).IsGpuEligible());
}

// A sheet the shader cannot draw (frames on several textures, or frames of no time) goes to the
// processor, said once a sheet.
TEST_F(ParticleSpriteTest, ASheetThatIsNotStandardDrawsOnTheProcessorAndIsToldOnce) {
    std::strcpy(data.name, "sparks");
    struct Case {
        const char* sheet;
        bool standard;
    };
    for (const Case& c : {Case{"sheet4.spr", true}, Case{"mixed.spr", false}, Case{"still.spr", false},
                          Case{"sheet1.spr", true}, Case{"mixed.spr", false}}) {
        SCOPED_TRACE(c.sheet);
        auto& gpu = static_cast<GpuParticlePoly&>(Make(c.sheet, false, 0, true));
        EXPECT_EQ(gpu.IsStandardSheet(), c.standard);
        EXPECT_EQ(gpu.IsGpuEligible(), c.standard);
        effect->Release();
        effect = nullptr;
        data.loadedTexture.Release();
    }
    EXPECT_EQ(log.Count("spr file mixed.spr used in fx sparks not standard"), 1u);
    EXPECT_EQ(log.Count("spr file still.spr used in fx sparks not standard"), 1u);
    EXPECT_EQ(log.Count("not standard"), 2u);
}

}  // namespace
}  // namespace zubo::world
