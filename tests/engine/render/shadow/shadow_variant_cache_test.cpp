// The shadow effect's variants through the technique-variant cache, over the extension tests' renderer.
#include "engine/render/shadow/shadow_variant_cache.h"

#include <gtest/gtest.h>

#include "engine/render/render_context.h"
#include "engine/render/shader_macro.h"
#include "tests/engine/render/ext/ext_test_renderer.h"

namespace zubo::render {
namespace {

using ext_test::ExtTestRenderer;

TEST(ShadowVariantCache, TheShadowEffectLoadsOnFirstUseAndGivesOneVariantPerKey) {
    ExtTestRenderer renderer;
    ShadowVariantCache variants(renderer);
    EXPECT_TRUE(renderer.loads.empty()) << "nothing before the first caster";
    stand_in::StandInMaterial source;
    RenderContext caster;
    caster.SetMaterial(&source);
    IMaterial* variant = variants.GetVariant(caster);
    ASSERT_NE(variant, nullptr);
    // One call makes two loads, because the technique has to be there before a variant can be made
    // from it. Building the cache alone loads nothing.
    ASSERT_EQ(renderer.loads.size(), 2u) << "the technique, then the variant";
    EXPECT_EQ(renderer.loads[0].file, "shader/shadow.zfx");
    EXPECT_EQ(renderer.loads[0].technique, "TShader");
    EXPECT_EQ(variants.GetVariant(caster), variant) << "made once";
    // The context holds a plain pointer to a material on the stack, so it is taken out before
    // either is destroyed.
    caster.SetMaterial(nullptr);
}

TEST(ShadowVariantCache, NoVariantWhileTheEffectDoesNotLoad) {
    ExtTestRenderer renderer;
    renderer.failLoads = true;
    ShadowVariantCache variants(renderer);
    stand_in::StandInMaterial source;
    RenderContext caster;
    caster.SetMaterial(&source);
    EXPECT_EQ(variants.GetVariant(caster), nullptr);
    EXPECT_EQ(variants.GetVariant(caster), nullptr);
    // The failed load is counted too. The second call returns null without another attempt, so a
    // missing effect does not cost a load for each caster.
    EXPECT_EQ(renderer.loads.size(), 1u) << "tried once";
    caster.SetMaterial(nullptr);
}

TEST(ShadowVariantCache, OnlyMacrosTheSetDefinesChange) {
    ExtTestRenderer renderer;
    ShadowVariantCache variants(renderer);
    variants.SetDefinedMacro("ALPHA_TEST_ENABLE", "TRUE");
    variants.SetDefinedMacro("SHADOW_MAP_ESM", "TRUE");
    ShaderMacro* macros = variants.GetCache().GetMacros();
    ASSERT_NE(macros, nullptr);
    EXPECT_STREQ(macros->GetMacro("ALPHA_TEST_ENABLE"), "TRUE");
    // SHADOW_MAP_ESM is not among the macros the set defines, so setting it is ignored rather than
    // added, whereas ALPHA_TEST_ENABLE takes its new value.
    EXPECT_EQ(macros->GetMacro("SHADOW_MAP_ESM"), nullptr);
}

}  // namespace
}  // namespace zubo::render
