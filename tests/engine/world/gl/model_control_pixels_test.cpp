// The material and shader control effects on a model drawn on llvmpipe: the triangle's material multiplies its
// flat colour by the colour "Alpha" the effects set on its controller and blends by its alpha, and each frame
// is numpy's rasterisation of the triangle (project_points.py, triangle_raster_reference.py) in numpy's
// interpolation of the effect's colour keys (control_colour_reference.py) over the black frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/model_fx.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "tests/engine/world/gl/model_scene_fixture.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"

namespace zubo::world {
namespace {

class ModelControlPixelsTest : public ModelScenePixelsTest {
protected:
    void SetUp() override {
        ModelScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSfxCreators();
        ServeFixtureFiles(*res, "fx", {"tint.zfx", "tint.ps"});
        res->Write("half_tri.mtg",
                   "<MaterialGroup Version='0,0,1,3' Name='half_tri' MaterialCount='1'>"
                   "<Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
                   "<Material Version='0,0,1,3' Name='Tint'><Technique Type='Effect' TechName='fx/tint.zfx::Main'/>"
                   "<ParamTable/></Material></Material_0></MaterialGroup>",
                   0);
        LookAtTheModels();
        model = ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false);
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(scene->AddObject(model));
    }
    void TearDown() override {
        if (groupNode != nullptr) {
            groupNode->Release();
            groupNode = nullptr;
        }
        if (model != nullptr)
            scene->RemoveObject(model);
        ModelScenePixelsTest::TearDown();
    }

    // A group of 4 s with the one member, on the model's node.
    SfxBase& PlayOnTheModel(const std::string& member) {
        const std::string text = "<Effect FxLifeSpan=\"4\">" + member + "</Effect>";
        utils::XmlDocHandle doc;
        EXPECT_TRUE(doc.LoadBuffer(text.c_str(), text.size()));
        data.ReadNode(doc.Get());
        group = FxGroup::Create();
        groupNode = SpaceNode::Create("fx");
        groupNode->AttachObject(group);
        EXPECT_TRUE(group->InitFromFile(nullptr, &data, 0, false));
        // The scene's frames would move the group's clock on; the test sets it.
        group->SetFrameRate(0.0f);
        model->GetSpaceNode()->AddChild(groupNode, false);
        return *group->GetSubFx(0);
    }
    // The member's step at the group's time, then the frame.
    std::vector<uint8_t> FrameAt(SfxBase& member, float time) {
        group->SetCurTimeDirectly(time);
        member.Update();
        WorldFrame();
        return WorldFrame();
    }
    // numpy's colour of the keys at the fraction, rounded to the frame's bytes.
    static std::array<float, 3> Expected(float fraction, const std::string& keys) {
        std::istringstream rgb(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " +
                                                            ZUBO_WORLD_GL_TESTS "/control_colour_reference.py " +
                                                            std::to_string(fraction) + " " + keys));
        std::array<float, 3> out{};
        for (float& channel : out) {
            EXPECT_TRUE(rgb >> channel);
            channel = std::round(channel);
        }
        return out;
    }

    zubo::world::testing::RecordingSfxSettings settings;
    FxGroupData data;
    FxGroup* group = nullptr;
    SpaceNode* groupNode = nullptr;
    Model* model = nullptr;
};

// Colour keys as the description writes them (time, "a,r,g,b") and as numpy takes them.
struct Keys {
    std::string element;
    std::string numbers;
};

Keys ColourKeys(const char* name, const std::vector<std::array<int, 5>>& keys) {
    Keys out{std::string("<") + name + ">", ""};
    for (const auto& [time, a, r, g, b] : keys) {
        out.element += "<Key Time=\"" + std::to_string(time) + "\" Value=\"" + std::to_string(a) + "," +
                       std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "\"/>";
        for (int value : {time, a, r, g, b})
            out.numbers += std::to_string(value) + " ";
    }
    out.element += std::string("</") + name + ">";
    return out;
}

TEST_F(ModelControlPixelsTest, AMaterialControlDrawsItsCurveColourAndTheModelsOwnAfterItsStop) {
    const Keys keys = ColourKeys("ColorFrame", {{0, 255, 200, 0, 0}, {1, 255, 0, 0, 200}});
    SfxBase& member = PlayOnTheModel("<MtlCtrl Name=\"tint\" FxLifeSpan=\"4\">" + keys.element + "</MtlCtrl>");
    ExpectTheTriangleIn(FrameAt(member, 0.0f), *model, {200.0f, 100.0f, 50.0f});
    for (float time : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(time);
        ExpectTheTriangleIn(FrameAt(member, time), *model, Expected(time / 4.0f, keys.numbers));
    }
    member.Shutdown(true);
    WorldFrame();
    ExpectTheTriangleIn(WorldFrame(), *model, {200.0f, 100.0f, 50.0f});
}

TEST_F(ModelControlPixelsTest, AMaterialControlAlphaFallingTo0BlendsTheModelWithTheBackground) {
    const Keys keys = ColourKeys("ColorFrame", {{0, 255, 255, 255, 255}, {1, 0, 255, 255, 255}});
    SfxBase& member = PlayOnTheModel("<MtlCtrl Name=\"fade\" FxLifeSpan=\"4\">" + keys.element + "</MtlCtrl>");
    for (float time : {1.0f, 3.0f}) {
        SCOPED_TRACE(time);
        ExpectTheTriangleIn(FrameAt(member, time), *model, Expected(time / 4.0f, keys.numbers));
    }
}

TEST_F(ModelControlPixelsTest, AShaderControlsUniformColourReachesThePixels) {
    const std::string member =
        "<ShaderCtrl Name=\"shade\" FxLifeSpan=\"4\"><ShaderComponent><Uniforms><Variables>"
        "<Var Type=\"ColorKeyFrame\" Name=\"Alpha\" Value=\"Ramp\"/></Variables>"
        "<Ramp><Key Time=\"0\" Value=\"255,0,200,0\"/><Key Time=\"1\" Value=\"255,200,200,200\"/></Ramp>"
        "</Uniforms></ShaderComponent></ShaderCtrl>";
    SfxBase& effect = PlayOnTheModel(member);
    ExpectTheTriangleIn(FrameAt(effect, 2.0f), *model, Expected(0.5f, "0 255 0 200 0 1 255 200 200 200"));
}

// A model effect of 8 s on the same material: its colour curve tints the model at two times; during its
// 2 s fade-in the fade-in curve multiplies the colour and gives the alpha, and after a stop the fade-out
// curve does, measured from the stop (model_colour_reference.py).
TEST_F(ModelControlPixelsTest, AModelEffectsColourAndFadesReachThePixels) {
    scene->RemoveObject(model);
    model = nullptr;
    const Keys colour = ColourKeys("ColorFrame", {{0, 255, 200, 0, 0}, {1, 255, 0, 200, 200}});
    const Keys fadeIn = ColourKeys("SmoothStartFrame", {{0, 55, 55, 255, 255}, {1, 255, 255, 255, 255}});
    const Keys fadeOut = ColourKeys("SmoothStopFrame", {{0, 255, 255, 255, 255}, {1, 55, 255, 55, 255}});
    const std::string text =
        "<Effect FxLifeSpan=\"8\"><Model Name=\"m\" ModelName=\"half_tri.gim\" FxLifeSpan=\"8\" "
        "RenderType=\"0\" TransparentMode=\"2\" SmoothStartTime=\"2\" SmoothStopTime=\"2\">"
        "<ScaleFrame><Key Time=\"0\" Value=\"1\"/></ScaleFrame><AlphaFrame><Key Time=\"0\" "
        "Value=\"1\"/></AlphaFrame>" +
        colour.element + fadeIn.element + fadeOut.element + "</Model></Effect>";
    res->Write("fx/fade.sfx", text, 0);
    group = dynamic_cast<FxGroup*>(SfxFactory::Instance().CreateSfx("fx/fade.sfx", false, 0));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(scene->AddObject(group));
    group->GetSpaceNode()->SetPosition({-3.0f, 0.0f, 0.0f});
    group->SetActive(true);
    // The scene's frames would move the group's clock on; the test sets it.
    group->SetFrameRate(0.0f);
    auto* effect = dynamic_cast<ModelFx*>(group->GetSubFx(0));
    ASSERT_NE(effect, nullptr);
    Model* drawn = effect->GetSubModel();
    ASSERT_NE(drawn, nullptr);
    // The effect's own step, as the scene's effect manager runs it; its fade-in starts at its first step, at 1 s.
    // The first frame after its material turns to blending rebuilds the technique and draws from the next.
    const auto frameAt = [&](float time) {
        group->SetCurTimeDirectly(time);
        effect->UpdateFrame();
        WorldFrame();
        return WorldFrame();
    };
    const auto expected = [&](float life, float fade, const Keys& fadeKeys) {
        std::istringstream rgb(zubo::testing::CommandOutput(
            std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_WORLD_GL_TESTS "/model_colour_reference.py " +
            std::to_string(life) + " " + std::to_string(fade) + " 2 " + colour.numbers + fadeKeys.numbers));
        std::array<float, 3> out{};
        for (float& channel : out) {
            EXPECT_TRUE(rgb >> channel);
            channel = std::round(channel);
        }
        return out;
    };
    const struct {
        float time;
        float fade;
        const Keys* fadeKeys;
    } running[] = {{1.0f, 0.0f, &fadeIn}, {2.0f, 0.5f, &fadeIn}, {4.0f, -1.0f, &fadeIn}, {6.0f, -1.0f, &fadeIn}};
    for (const auto& at : running) {
        SCOPED_TRACE(at.time);
        ExpectTheTriangleIn(frameAt(at.time), *drawn, expected(at.time / 8.0f, at.fade, *at.fadeKeys));
    }
    // Stopped at 6 s, inside the life's own fade-out time: the stop's fade-out counts from the stop.
    group->SetState(2);
    ASSERT_EQ(effect->GetState(), 2);
    SCOPED_TRACE("stopped");
    ExpectTheTriangleIn(frameAt(6.5f), *drawn, expected(6.5f / 8.0f, 0.25f, fadeOut));
    ASSERT_TRUE(scene->RemoveObject(group));
    SfxFactory::Instance().DestroyAll();
    SfxDataMgr::Instance().DeleteAll();
}

}  // namespace
}  // namespace zubo::world
