/*
 * Checks what an effect technique reports before an effect is loaded into it: its name limit, its
 * serial and its empty defaults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/shader_macro.h"
#include "engine/material/effect_technique.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::render {
namespace {

class TechniqueBaseTest : public ::testing::Test {
protected:
    zubo::testing::RecordingDevice device;
    material_test::StandInHost host{device, material_test::TechniqueFixtures()};
};

TEST_F(TechniqueBaseTest, NameKeeps255Characters) {
    EffectTechnique technique(host);
    // The name is cut, not refused: 300 characters go in and the first 255 come back.
    technique.SetName(std::string(300, 'n').c_str());
    EXPECT_EQ(std::string(technique.GetName()), std::string(255, 'n'));
}

TEST_F(TechniqueBaseTest, SerialsFollowConstruction) {
    EffectTechnique first(host);
    EffectTechnique second(host);
    // The serial counts constructions across objects, so no other technique may be made between
    // these two.
    EXPECT_EQ(second.GetSerial(), first.GetSerial() + 1);
}

TEST_F(TechniqueBaseTest, FreshTechniqueIsEmpty) {
    EffectTechnique technique(host);
    EXPECT_EQ(technique.GetSasAttribute("queue"), nullptr);
    EXPECT_STREQ(technique.GetLabel(), "");
    EXPECT_STREQ(technique.GetDescription(), "");
    EXPECT_FALSE(technique.IsPlaceholder());
    EXPECT_TRUE(technique.GetUserBlock().empty());
    // Construction takes no reference for the creator.
    EXPECT_EQ(technique.GetReferenceCount(), 0);
    EXPECT_EQ(technique.GetKind(), 1U);
    ShaderMacro::Pairs pairs;
    technique.GetMacros()->GetMacroPairs(pairs);
    // The macro set is the exception to empty: it starts with this one pair.
    EXPECT_EQ(pairs, (ShaderMacro::Pairs{{"MATERIAL_USAGE_SPECIAL", "1"}}));
}

}  // namespace
}  // namespace zubo::render
