/*
 * Checks a particle effect that draws through the GPU when its description allows it and on the
 * processor otherwise. Tests edit the fixture's description, call Make to build a new effect from
 * it, then read the result back or write the effect's fields directly. From there they check
 * eligibility, shader macros, sampled key arrays, the per-slot instance streams and the ownership
 * of the GPU material. The effect is reference counted, so a test that lends it local objects
 * releases it before those objects go.
 */
#include "engine/world/effects/gpu_particle_poly.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/sfx/fx_texture.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/world_options.h"
#include "particle_expectations.inc"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/engine/world/texture_giver.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Owns the description and the group for the whole test, while effect stays null until the first
// Make.
class GpuParticlePolyTest : public ::testing::Test {
protected:
    GpuParticlePolyTest() {
        // Three particles a second living one second each give a pool of three slots, which the
        // stream test relies on.
        data.particlesPerSecond = 3.0f;
        data.minSpriteLifespan = data.maxSpriteLifespan = 1.0f;
        data.emissionLifeSpan = 10.0f;
        data.alongMoveDir = false;
        data.texture[0] = 't';
    }
    ~GpuParticlePolyTest() override {
        // A test that has already released the effect sets the pointer to null, so this check
        // prevents a second release. The group goes last because the effect was handed it.
        if (effect != nullptr)
            effect->Release();
        group->Release();
    }
    // Replaces the effect instead of setting the old one up again, so nothing written to its
    // fields carries over. A false return still leaves a new effect in the pointer for the
    // destructor to release.
    bool Make() {
        if (effect != nullptr)
            effect->Release();
        effect = GpuParticlePoly::Create();
        effect->SetGroup(group);
        return effect->InitFromData(&data, 0);
    }

    zubo::testing::EngineWideLog log;
    testing::RecordingSfxSettings settings;
    FxGroup* group = FxGroup::Create();
    ParticlePolyFxData data;
    GpuParticlePoly* effect = nullptr;
};

TEST_F(GpuParticlePolyTest, TheFactoryMakesTheGpuKindOnlyWithGpuParticlesOn) {
    // Taken by reference, so the writes below change the switch the factory reads. The old value
    // is put back at the end for the tests that follow.
    bool& gpu = GetWorldSwitches().gpuParticle;
    const bool before = gpu;
    for (bool on : {false, true}) {
        gpu = on;
        SfxBase* made = CreateSfxByKind(SfxBaseData::kParticlePoly);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(dynamic_cast<GpuParticlePoly*>(made) != nullptr, on);
        // Both settings must yield something usable as a ParticlePoly, so callers need not know
        // which kind they got.
        EXPECT_NE(dynamic_cast<ParticlePoly*>(made), nullptr);
        made->Release();
    }
    gpu = before;
}

TEST_F(GpuParticlePolyTest, FeaturesTheShaderLacksDrawOnTheProcessor) {
    ASSERT_TRUE(Make());
    EXPECT_TRUE(effect->IsGpuEnabled());
    data.alongMoveDir = true;
    ASSERT_TRUE(Make()) << "an ineligible description still initialises";
    EXPECT_FALSE(effect->IsGpuEnabled());
    data.alongMoveDir = false;
    {
        // A renderer that makes the description's own material.
        zubo::testing::NullTexture texture;
        render::stand_in::StandInTechnique technique;
        render::stand_in::StandInMaterial own{&technique};
        render::stand_in::StandInMaterial instance{&technique};
        // The effect and the description keep hold of what this renderer lends, and those objects
        // end with this block. Both are therefore let go before the closing brace.
        testing::TextureGiver giver;
        giver.give = &texture;
        giver.technique = &technique;
        giver.material = &own;
        giver.instance = &instance;
        std::strcpy(data.decalTech, "fx/own.zfx::TShader");
        ASSERT_TRUE(Make());
        EXPECT_EQ(effect->GetCustomMaterial(), &own);
        EXPECT_FALSE(effect->IsGpuEnabled());
        effect->Release();
        // Null tells the next Make that there is nothing left to release.
        effect = nullptr;
        data.loadedTexture.Release();
    }
    data.decalTech[0] = '\0';
    ASSERT_TRUE(Make());
    // The flag is written after set-up, so IsGpuEligible is asked directly; IsGpuEnabled was
    // checked after set-ups above.
    effect->spriteBlend = true;
    EXPECT_FALSE(effect->IsGpuEligible());
    // Cleared again so that soft alone has to make the effect ineligible.
    effect->spriteBlend = false;
    effect->soft = true;
    EXPECT_FALSE(effect->IsGpuEligible());
}

TEST_F(GpuParticlePolyTest, MacrosFollowColourTypeScaleStyleAndSpriteMode) {
    ASSERT_TRUE(Make());
    // A null name means that no macro is expected for that value.
    struct Case {
        int32_t colorType;
        uint32_t scaleStyle;
        int32_t sprWorkMode;
        const char* color;
        const char* scale;
        const char* sprite;
    };
    // Values outside the known ones must give null, not a neighbour's macro: colour type 4, scale
    // style 2 and sprite modes 3 and -1.
    const Case cases[] = {
        {0, 0, 0, "COLOR_CONTROL_WHOLE_TIME", "SCALE_CONTROL_RATION", "SPR_MODE_PARTICLE_LIFE"},
        {1, 1, 1, "COLOR_CONTROL_LIFESPAN", "SCALE_CONTROL_WIDTH_HEIGHT", "SPR_MODE_SPR_LIFE"},
        {2, 2, 2, "COLOR_CONTROL_MULTIPLY_WHOLE_PARTICLE", nullptr, "SPR_MODE_NONE"},
        {3, 0, 3, "COLOR_CONTROL_INTRP_WHOLE_PARTICLE", "SCALE_CONTROL_RATION", nullptr},
        {4, 1, -1, nullptr, "SCALE_CONTROL_WIDTH_HEIGHT", nullptr},
    };
    // Null matches only null, and strcmp is reached only with two real strings.
    auto same = [](const char* a, const char* b) {
        return a == nullptr ? b == nullptr : b != nullptr && std::strcmp(a, b) == 0;
    };
    for (const Case& c : cases) {
        effect->colorType = c.colorType;
        effect->scaleStyle = c.scaleStyle;
        effect->sprWorkMode = c.sprWorkMode;
        const GpuParticlePoly::Macros macros = effect->GetMacros();
        EXPECT_TRUE(same(macros.colorControl, c.color)) << c.colorType;
        EXPECT_TRUE(same(macros.scaleControl, c.scale)) << c.scaleStyle;
        EXPECT_TRUE(same(macros.spriteMode, c.sprite)) << c.sprWorkMode;
    }
}

TEST_F(GpuParticlePolyTest, KeyArraysAreTheCurvesAtThirtyTwoPointsAsNumpyEvaluatesThem) {
    // The curves are filled before Make, so that set-up already sees the finished keys.
    for (size_t i = 0; i < 3; ++i)
        data.particleColor.AddKey(kGpuColorKeyTimes[i], kGpuColorKeyValues[i]);
    for (const auto& key : kGpuWidthKeys)
        data.spriteScale.AddKey(key[0], key[1]);
    // Style 1 is the width and height style, so the separate height curve counts as well.
    data.scaleStyle = 1;
    for (const auto& key : kGpuHeightKeys)
        data.spriteHeight.AddKey(key[0], key[1]);
    ASSERT_TRUE(Make());
    for (size_t i = 0; i < 32; ++i) {
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(effect->GetColorKeys()[i][c], kGpuColorKeys[i][c]) << i << " " << c;
            EXPECT_NEAR(effect->GetSizeKeys()[i][c], kGpuSizeKeys[i][c], 1e-5f) << i << " " << c;
        }
    }
    EXPECT_EQ(effect->GetSpriteKeyCount(), 0) << "a plain texture has no sprite keys";
}

TEST_F(GpuParticlePolyTest, InstanceStreamsCarryEverySlotAndDrawCountsFollowTheRatio) {
    ASSERT_TRUE(Make());
    ASSERT_EQ(effect->capacity, 3);
    for (int i = 0; i < 3; ++i) {
        // Slots are taken by hand by raising liveCount, as no emission runs here. The x positions
        // 1, 2 and 3 later show which slot a record came from.
        Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
        effect->InitParticle(particle, {1.0f + i, 2.0f, 3.0f}, {}, 0.0f);
        particle.lifespan = 1.0f;
    }
    // A life of 0.01 s is shorter than the 0.05 s step below, so the third particle dies and two
    // stay live.
    effect->particles[2]->lifespan = 0.01f;
    effect->StepParticles(0.05f);
    ASSERT_EQ(effect->liveCount, 2);
    // Each slot has 48 bytes in one stream and one 32-bit word in the other. The filler differs
    // from the expected values, so a slot left unwritten shows up.
    std::vector<unsigned char> stream4(3 * 48, 0xAB);
    std::vector<uint32_t> stream5(3, 0xFFFFFFFFu);
    effect->WriteInstanceStreams(stream4.data(), stream5.data());
    for (int slot = 0; slot < 3; ++slot) {
        // Eight floats cover the first 32 of a slot's 48 bytes; the rest is not checked.
        float words[8];
        std::memcpy(words, stream4.data() + 48 * slot, sizeof words);
        EXPECT_FLOAT_EQ(words[0], 1.0f + slot) << "position x, in storage order";
        EXPECT_EQ(words[4], 10.0f) << "width: scale x size";
        // A live particle aged 0.05 s of 1 s gives 0.05. The dead slot is written too, with 100,
        // far beyond a full life of 1.
        EXPECT_EQ(words[6], slot == 2 ? 100.0f : 0.05f) << "life fraction";
        EXPECT_EQ(stream5[static_cast<size_t>(slot)], 0u);
    }
    EXPECT_EQ(effect->GetDrawCount(), 2);
    // The product 1.5 is cut down to 1, not rounded up to 2.
    settings.particleRatio = 0.5f;
    EXPECT_EQ(effect->GetDrawCount(), 1) << "trunc(3 x 0.5)";
    // The ratio stays at 0.5 while the pool shrinks to two slots, where thinning would have left
    // one.
    data.particlesPerSecond = 2.0f;
    ASSERT_TRUE(Make());
    for (int i = 0; i < 2; ++i)
        effect->InitParticle(*effect->particles[static_cast<size_t>(effect->liveCount++)], {}, {}, 0.0f);
    EXPECT_EQ(effect->GetDrawCount(), 2) << "two slots are never thinned";
}

// An effect set up twice keeps one GPU material: the first one's reference goes with the second set-up.
TEST_F(GpuParticlePolyTest, ASecondSetUpReplacesTheGpuMaterial) {
    testing::MaterialItemRenderer renderer;
    ASSERT_TRUE(Make());
    render::IMaterial* first = effect->GetGpuMaterial();
    ASSERT_NE(first, nullptr);
    // InitFromData is called directly because Make would build another effect, and the replacement
    // inside one effect would go untested.
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    render::IMaterial* second = effect->GetGpuMaterial();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    effect->Release();
    effect = nullptr;
    // The renderer's texture goes with the renderer, at the end of this test.
    data.loadedTexture.Release();
    for (render::IMaterial* material : {first, second})
        EXPECT_EQ(static_cast<render::stand_in::StandInMaterial*>(material)->references, 0) << "let go of";
}

}  // namespace
}  // namespace zubo::world
