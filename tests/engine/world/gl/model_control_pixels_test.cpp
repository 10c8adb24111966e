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

}  // namespace
}  // namespace zubo::world
