#include "engine/render/ext/technique_variant_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/engine/render/ext/ext_test_renderer.h"

namespace zubo::render {
namespace {

using ext_test::ExtTestRenderer;
using Macros = std::map<std::string, std::string>;

// In these rows the key is 0x0400, plus 0x0200 for alpha test, plus 0x0100 for skinning, with the
// instance type in the low byte. Mode 7 with bones and type 2 gives 0x0400 + 0x0200 + 0x0100 + 2 =
// 0x0702.
TEST(TechniqueVariantCache, KeysAndMacrosFollowAlphaTestSkinningAndInstancing) {
    ExtTestRenderer renderer;
    TechniqueVariantCache cache(renderer);
    ASSERT_TRUE(cache.Init("shader/zdepth.zfx", "TShader"));
    ASSERT_EQ(renderer.loads.size(), 1u);
    EXPECT_EQ(renderer.loads[0].macros.at("GPU_SKIN_ENABLE"), "-") << "the first load has no macros";
    const float bones[8] = {};

    struct Row {
        uint8_t mode;
        bool skinned;
        uint32_t instanceType;
        uint16_t key;
        const char* skin;
        const char* alphaTest;
        const char* instance;
    } rows[] = {
        {1, false, 0, 0x0400, "FALSE", "FALSE", "INSTANCE_TYPE_NONE"},
        {2, false, 1, 0x0601, "FALSE", "TRUE", "INSTANCE_TYPE_PRS"},
        {7, true, 2, 0x0702, "TRUE", "TRUE", "INSTANCE_TYPE_PRS_LM"},
        {8, true, 3, 0x0503, "TRUE", "FALSE", "INSTANCE_TYPE_VEGETATION"},
        {0, false, 7, 0x0407, "FALSE", "FALSE", "INSTANCE_TYPE_PRS_SHADER"},
        {3, false, 8, 0x0608, "FALSE", "TRUE", "INSTANCE_TYPE_PRS_LM_SHADER"},
        // No name for type 5: the set keeps the type of the load before.
        {1, false, 5, 0x0405, "FALSE", "FALSE", "INSTANCE_TYPE_PRS_LM_SHADER"},
    };
    // The order of the rows matters: the last one expects the INSTANCE_TYPE that the row before it
    // left behind.
    for (const Row& row : rows) {
        stand_in::StandInMaterial source;
        source.transparentMode = row.mode;
        VariantDrawRecord record;
        if (row.skinned) {
            record.bones = bones;
            record.boneFloatCount = 8;
        }
        record.instanceType = row.instanceType;
        EXPECT_EQ(TechniqueVariantCache::VariantKey(&source, record), row.key);
        IMaterial* material = cache.GetMaterial(&source, record);
        ASSERT_NE(material, nullptr);
        // Every row has a key of its own, so each GetMaterial call loads anew and the last load
        // belongs to this row.
        const ext_test::Load& load = renderer.loads.back();
        EXPECT_EQ(load.file, "shader/zdepth.zfx");
        EXPECT_EQ(load.technique, "TShader");
        EXPECT_EQ(load.macros.at("GPU_SKIN_ENABLE"), row.skin) << std::hex << row.key;
        EXPECT_EQ(load.macros.at("ALPHA_TEST_ENABLE"), row.alphaTest) << std::hex << row.key;
        EXPECT_EQ(load.macros.at("INSTANCE_TYPE"), row.instance) << std::hex << row.key;
        EXPECT_EQ(load.macros.at("SEPARATE_ALPHA_TEX"), "") << "the effect does not declare it";
    }
    // The load made by Init is not counted as a variant: eight loads, seven variants.
    EXPECT_EQ(cache.GetVariantCount(), std::size(rows));
}

TEST(TechniqueVariantCache, AVariantIsMadeOnceAndReleasedWithTheCache) {
    ExtTestRenderer renderer;
    {
        // The inner scope ends the cache before the renderer, so the reference counts can be read
        // after the cache has let go.
        TechniqueVariantCache cache(renderer);
        ASSERT_TRUE(cache.Init("common/outline.fx", "TNoShader"));
        stand_in::StandInMaterial opaque;
        stand_in::StandInMaterial alsoOpaque;
        IMaterial* first = cache.GetMaterial(&opaque, {});
        EXPECT_EQ(cache.GetMaterial(&alsoOpaque, {}), first);
        EXPECT_EQ(cache.GetMaterial(nullptr, {}), first) << "no source: no alpha test";
        // Three requests share one key, so there is Init's load and a single one for the variant.
        EXPECT_EQ(renderer.loads.size(), 2u);
        ASSERT_EQ(renderer.materials.size(), 1u);
        // The variant's own technique reference went to its material.
        EXPECT_EQ(renderer.techniques[1].references, 0);
    }
    EXPECT_EQ(renderer.materials.front().references, 0);
    // Technique 0 is the one loaded by Init; the cache holds it until its own end.
    EXPECT_EQ(renderer.techniques[0].references, 0);
}

TEST(TechniqueVariantCache, SeparateAlphaIsSetOnlyWhereTheEffectDeclaresIt) {
    ExtTestRenderer renderer;
    renderer.separateAlpha = true;
    TechniqueVariantCache cache(renderer);
    ASSERT_TRUE(cache.Init("shader/predepth.fx", "TShader"));
    ext_test::KeptTexture split(4, 4, 0);
    split.separateAlpha = true;
    ext_test::KeptTexture whole(4, 4, 0);
    stand_in::StandInMaterial source;
    source.diffuse = &split;
    VariantDrawRecord instanced;
    // Only the first draw is given an instance type, so the two draws do not share a key. With a
    // shared key the second could be answered from the cache, and the last load would still say
    // TRUE.
    instanced.instanceType = 1;
    cache.GetMaterial(&source, instanced);
    EXPECT_EQ(renderer.loads.back().macros.at("SEPARATE_ALPHA_TEX"), "TRUE");
    source.diffuse = &whole;
    cache.GetMaterial(&source, {});
    EXPECT_EQ(renderer.loads.back().macros.at("SEPARATE_ALPHA_TEX"), "FALSE");
}

TEST(TechniqueVariantCache, NothingIsMadeWhenTheTechniqueDoesNotLoad) {
    ExtTestRenderer renderer;
    renderer.failLoads = true;
    TechniqueVariantCache cache(renderer);
    EXPECT_FALSE(cache.Init("shader/missing.fx", "TShader"));
    EXPECT_EQ(cache.GetMaterial(nullptr, {}), nullptr);
    // The one load is Init's failed attempt; GetMaterial returns null without trying again.
    EXPECT_EQ(renderer.loads.size(), 1u);
}

}  // namespace
}  // namespace zubo::render
