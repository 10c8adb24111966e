// What like effects merge their draws by: the values of their draw items' materials, not only the shader
// variant the materials were made from, since a merged batch draws with its first effect's material.
#include "engine/world/effects/sfx_draw_item.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/utils/hashing.h"
#include "tests/engine/world/drawn_object_stand_ins.h"

namespace zubo::world {
namespace {

// Every item is prepared with the same texture, so a difference in material values comes from a
// colour, an own material or the blend operation.
class SfxDrawItemTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, while the counter given to the texture still exists.
    ~SfxDrawItemTest() override { texture->Release(); }

    testing::MaterialItemRenderer renderer;
    int liveTextures = 0;
    // Has to stay below the counter: members are initialised in the order of their declaration,
    // and the texture is given the counter when it is made.
    render::ITexture* texture = new testing::StandInTexture("fx/spark.dds", liveTextures);
    // A parameter is set by this hash together with its name, so key and name have to be changed
    // as a pair.
    const uint32_t colorKey = common::HashString("EffectColor");
    const uint32_t otherKey = common::HashString("DecalColor");
};

TEST_F(SfxDrawItemTest, ItemsOfOneVariantAgreeUntilTheirColoursDiffer) {
    SfxDrawItem first;
    SfxDrawItem second;
    EXPECT_EQ(first.GetMaterialValues(), 0u) << "nothing prepared";
    // The 2 is the blend operation; both items get the same one, so they start out on equal
    // values.
    ASSERT_TRUE(first.Prepare(texture, 2, false));
    ASSERT_TRUE(second.Prepare(texture, 2, false));
    ASSERT_NE(first.GetMaterial(), second.GetMaterial()) << "a material each";
    EXPECT_EQ(first.GetMaterialValues(), second.GetMaterialValues());
    first.SetColorParam(colorKey, "EffectColor", 0xFF102030u);
    EXPECT_NE(first.GetMaterialValues(), second.GetMaterialValues()) << "a colour only one has";
    // The two colours differ only in their lowest bit, 0x30 against 0x31, and even that has to
    // keep the items from merging.
    second.SetColorParam(colorKey, "EffectColor", 0xFF102031u);
    EXPECT_NE(first.GetMaterialValues(), second.GetMaterialValues()) << "colours that differ";
    second.SetColorParam(colorKey, "EffectColor", 0xFF102030u);
    EXPECT_EQ(first.GetMaterialValues(), second.GetMaterialValues()) << "the same colour again";
    // The same colours set in another order.
    first.SetColorParam(otherKey, "DecalColor", 0x80FFFFFFu);
    second.SetColorParam(otherKey, "DecalColor", 0x80FFFFFFu);
    first.SetColorParam(colorKey, "EffectColor", 0xFF000000u);
    second.SetColorParam(colorKey, "EffectColor", 0xFF000000u);
    EXPECT_EQ(first.GetMaterialValues(), second.GetMaterialValues());
}

TEST_F(SfxDrawItemTest, OwnMaterialsOfOneShaderVariantAndOtherBlendModesDiffer) {
    // Both materials are built on one technique, so comparing shader variants could not tell them
    // apart and the values have to.
    render::stand_in::StandInMaterial own(&renderer.technique);
    render::stand_in::StandInMaterial otherOwn(&renderer.technique);
    SfxDrawItem plain;
    SfxDrawItem first;
    SfxDrawItem second;
    SfxDrawItem again;
    ASSERT_TRUE(plain.Prepare(texture, 2, false));
    ASSERT_TRUE(first.Prepare(texture, 2, false, &own));
    ASSERT_TRUE(second.Prepare(texture, 2, false, &otherOwn));
    // Shares its own material with the first item, so these two must agree while the second item,
    // with a material of its own, must not.
    ASSERT_TRUE(again.Prepare(texture, 2, false, &own));
    ASSERT_EQ(first.GetMaterial()->GetTechnique(), second.GetMaterial()->GetTechnique()) << "one shader variant";
    EXPECT_NE(first.GetMaterialValues(), second.GetMaterialValues()) << "two descriptions' own materials";
    EXPECT_EQ(first.GetMaterialValues(), again.GetMaterialValues()) << "one description's";
    EXPECT_NE(first.GetMaterialValues(), plain.GetMaterialValues());
    SfxDrawItem otherBlend;
    // Differs from the plain item in the blend operation alone, 1 against 2.
    ASSERT_TRUE(otherBlend.Prepare(texture, 1, false));
    EXPECT_NE(otherBlend.GetMaterialValues(), plain.GetMaterialValues()) << "another blend operation";
}

}  // namespace
}  // namespace zubo::world
