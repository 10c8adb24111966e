// The lighting effect's light, made by the light factory over the renderer stand-in, hung under the
// effect's node and driven by the description's curves.
#include "engine/world/effects/lighting_fx.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/i_light_base.h"
#include "engine/world/lighting/light.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/sfx_test_support.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

// A group with one lighting member whose light the light factory makes.
class LightingFxTest : public ::testing::Test {
protected:
    // The light maker has to be in place before the stage builds, because the restart that comes
    // with building already asks for the light. The member text is wrapped in a group that lives
    // two seconds, and the cast holds only while the first member is a LightingFx.
    LightingFx& Build(const std::string& member) {
        stage.scene.lightMaker = [](int32_t kind) -> ILight* { return LightFactory::Instance().Create(kind); };
        RegisterSfxCreators();
        EXPECT_TRUE(stage.Build(("<Effect FxLifeSpan=\"2\">" + member + "</Effect>").c_str()));
        return static_cast<LightingFx&>(stage.Member(0));
    }
    // The group's clock is set first, since the member's update takes its curve time from it. Only
    // the time set here counts, so calls may jump forward or back.
    void StepAt(float groupTime) {
        stage.group->SetCurTimeDirectly(groupTime);
        stage.Member(0).Update();
    }
    // The pointer is not checked, so the light must already have its render light when a test
    // reads from it.
    static render::ILightBase& Render(ILight& light) { return *light.GetRenderLight(); }

    // Declared before the stage, so that it is built first and outlives the lights the stage
    // holds.
    testing::RenderStandIn renderer;
    SfxStage stage;
};

TEST_F(LightingFxTest, TheBareDescriptionGivesAGreyLightOfRangeTwoHundred) {
    LightingFx& effect = Build("<LightingFx FxLifeSpan=\"2\"/>");
    // The scene's restart made the light and switched it on.
    ILight* light = effect.GetLight();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_EQ(light->GetLightType(), ILight::kPoint);
    EXPECT_FALSE(light->IsGlobal());
    EXPECT_EQ(light->GetUsageFlags() & ILight::kRuntime, ILight::kRuntime);
    EXPECT_EQ(light->GetUsageFlags() & ILight::kCastShadow, 0u);
    ASSERT_NE(light->GetSpaceNode(), nullptr);
    EXPECT_EQ(light->GetSpaceNode()->GetParent(), effect.GetSpaceNode());
    StepAt(0.5f);
    const render::LightVec4& diffuse = Render(*light).GetDiffuse();
    // Each channel is 0x88, which is 136 / 255, about 0.533.
    EXPECT_NEAR(diffuse[0], 0x88 / 255.0f, 1e-5f);
    EXPECT_NEAR(diffuse[1], 0x88 / 255.0f, 1e-5f);
    EXPECT_NEAR(diffuse[2], 0x88 / 255.0f, 1e-5f);
    EXPECT_NEAR(Render(*light).GetAmbient()[0] + Render(*light).GetSpecular()[1], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Render(*light).GetRange(), 200.0f);
    EXPECT_EQ(light->GetSpaceNode()->GetScale(), (Vector3{200.0f, 200.0f, 200.0f}));
    float a0 = 0, a1 = 0, a2 = 0;
    Render(*light).GetAttenuation(&a0, &a1, &a2);
    EXPECT_FLOAT_EQ(a0, 1.0f);
    EXPECT_FLOAT_EQ(a1, 0.02f);
    EXPECT_FLOAT_EQ(a2, 0.0f);
    // An empty intensity curve gives 0.
    EXPECT_EQ(light->GetIntensity(), 0.0f);

    // The light is switched off but not destroyed, so the pointer taken earlier can still be read
    // after the shutdown.
    effect.Shutdown(false);
    EXPECT_EQ(effect.GetState(), ISfxBase::kShutdown);
    EXPECT_FALSE(light->IsEnabled());
}

TEST_F(LightingFxTest, TheCurvesDriveColourRangeAndIntensityAndTheNodeScaleIsTheRange) {
    // Att0 to Att2 and Attenuation are both given, and Attenuation wins. Key times are fractions
    // of the two-second life span, so 0.5 s samples the curves at 0.25: red is 1 - 0.25 = 0.75,
    // intensity 1 + 2 * 0.25 = 1.5 and range 10 - 40 * 0.25 = 0.
    LightingFx& effect = Build(
        "<LightingFx FxLifeSpan=\"2\" Att0=\"3\" Att1=\"4\" Att2=\"5\" Attenuation=\"0.5,0.25,0.125\">"
        "<LightColor><Key Time=\"0\" Value=\"255,255,0,0\"/><Key Time=\"1\" Value=\"255,0,0,255\"/></LightColor>"
        "<LightRange><Key Time=\"0\" Value=\"10\"/><Key Time=\"1\" Value=\"-30\"/></LightRange>"
        "<Intensity><Key Time=\"0\" Value=\"1\"/><Key Time=\"1\" Value=\"3\"/></Intensity></LightingFx>");
    ILight* light = effect.GetLight();
    ASSERT_NE(light, nullptr);
    float a0 = 0, a1 = 0, a2 = 0;
    Render(*light).GetAttenuation(&a0, &a1, &a2);
    EXPECT_FLOAT_EQ(a0, 0.5f);
    EXPECT_FLOAT_EQ(a1, 0.25f);
    EXPECT_FLOAT_EQ(a2, 0.125f);
    struct Case {
        float time;
        float red, blue, range, intensity;
    };
    // Red (0xFFFF0000, alpha first) to blue (0xFF0000FF) over the life span; the range runs below 0 and stops at 0.
    for (const Case c : {Case{0.5f, 0.75f, 0.25f, 0.0f, 1.5f}, Case{1.0f, 0.5f, 0.5f, 0.0f, 2.0f}}) {
        StepAt(c.time);
        const render::LightVec4& diffuse = Render(*light).GetDiffuse();
        // The tolerance is one step of an 8-bit channel, which leaves room for rounding: 0.75 *
        // 255 is 191.25.
        EXPECT_NEAR(diffuse[0], c.red, 1.0f / 255.0f) << "at " << c.time;
        EXPECT_NEAR(diffuse[2], c.blue, 1.0f / 255.0f) << "at " << c.time;
        EXPECT_FLOAT_EQ(light->GetIntensity(), c.intensity);
        const float range = std::max(0.0f, 10.0f - 40.0f * c.time / 2.0f);
        EXPECT_FLOAT_EQ(Render(*light).GetRange(), range) << "at " << c.time;
        EXPECT_EQ(light->GetSpaceNode()->GetScale(), (Vector3{range, range, range}));
    }
    // 0.1 s is 0.05 of the life span, so the range is 10 - 40 * 0.05 = 8. Both steps in the loop
    // end at range 0; this one shows that the curve itself reaches the light, and that the clock
    // may go back.
    StepAt(0.1f);
    EXPECT_FLOAT_EQ(Render(*light).GetRange(), 8.0f);
    EXPECT_EQ(light->GetSpaceNode()->GetScale(), (Vector3{8.0f, 8.0f, 8.0f}));

    effect.SetActive(false);
    EXPECT_FALSE(light->IsEnabled());
    effect.SetActive(true);
    EXPECT_TRUE(light->IsEnabled());
}

TEST_F(LightingFxTest, TheLightGoesWithItsNodeAndTheEffectForgetsIt) {
    LightingFx& effect = Build("<LightingFx FxLifeSpan=\"2\"/>");
    ASSERT_NE(effect.GetLight(), nullptr);
    // The node takes its light with it, and the effect must then answer null instead of a stale
    // pointer. The update and the shutdown that follow have to cope without a light.
    effect.GetLight()->GetSpaceNode()->Release();
    EXPECT_EQ(effect.GetLight(), nullptr);
    StepAt(0.5f);
    effect.Shutdown(true);
    // A restart makes a new one.
    effect.Restart();
    EXPECT_NE(effect.GetLight(), nullptr);
}

}  // namespace
}  // namespace zubo::world
