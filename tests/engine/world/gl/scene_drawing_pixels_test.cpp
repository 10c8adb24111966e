// The scene's drawing order on llvmpipe: transparent panes blended back to front from either side and a
// billboard card facing the camera, a card the camera backs into left out with auto-occlusion, against
// numpy's composition (panes_reference.py), a model out of post-processing escaping a stage's tint, and the
// batch view's macro on the visible models' materials.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "engine/world/model/sub_mesh.h"
#include "tests/engine/world/gl/model_scene_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// The corners of the picked plate's quad, in their order around it.
constexpr float kPaneCorners[4][3] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};

struct PaneLook {
    const char* name;
    float red, green, blue, alpha;
    bool blended;
};
constexpr PaneLook kRed{"pane_red", 255, 0, 0, 0.5f, true};
constexpr PaneLook kBlue{"pane_blue", 0, 0, 255, 0.5f, true};
constexpr PaneLook kCard{"card", 40, 200, 90, 1.0f, false};

class SceneDrawingPixelsTest : public ModelScenePixelsTest {
protected:
    void SetUp() override {
        ModelScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::filesystem::copy_file(std::string(ZUBO_MODEL_FIXTURES) + "/picked.mesh", res->folder.File("picked.mesh"));
        for (const PaneLook& look : {kRed, kBlue, kCard})
            WritePane(look);
    }
    // A model of the plate's quad in one colour and alpha: blended (transparent mode 2) or opaque.
    void WritePane(const PaneLook& look) {
        const std::string name = look.name;
        res->Write(name + ".gim",
                   "<Model Mesh=\"picked.mesh\"><SubMesh><Mesh0 Name=\"picked0\" MtlIdx=\"0\"/></SubMesh></Model>", 0);
        std::ostringstream technique;
        technique << "matrix4 WorldViewProjection : WorldViewProjection;\ntechnique Main { pass Flat {\n"
                  << "EnableZTest = false; CullMode = CullNone; EnableAlphaBlend = "
                  << (look.blended ? "true; BlendFactor = (FactorSrcAlpha, FactorInvSrcAlpha);" : "false;")
                  << "\nVertexShader = \"flat.vs\" vs_3_0 VSMain; PixelShader = \"" << name
                  << ".ps\" ps_3_0 PSMain; } }\n";
        res->Write("fx/" + name + ".zfx", technique.str(), 0);
        std::ostringstream shader;
        shader.precision(9);
        shader << "precision mediump float;\nvoid PSMain() { gl_FragColor = vec4(" << look.red / 255.0f << ", "
               << look.green / 255.0f << ", " << look.blue / 255.0f << ", " << look.alpha << "); }\n";
        res->Write("fx/" + name + "_gl.ps", shader.str(), 0);
        res->Write(name + ".mtg",
                   "<MaterialGroup Version='0,0,1,3' Name='" + name +
                       "' MaterialCount='1'><Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
                       "<Material Version='0,0,1,3' Name='Pane'><Technique Type='Effect' TechName='fx/" +
                       name +
                       ".zfx::Main'/><ParamTable/><RenderStates AlphaRef='0' AlphaVal='255' CullBack='False'>"
                       "<TransparentMode TransparentMode='" +
                       (look.blended ? "2" : "1") + "'/></RenderStates></Material></Material_0></MaterialGroup>",
                   0);
    }
    Model* AddPane(const PaneLook& look, const Vector3& at) {
        Model* model = ModelFactory::Instance().CreateModelFromFile((std::string(look.name) + ".gim").c_str(), false);
        EXPECT_NE(model, nullptr);
        if (model == nullptr)
            return nullptr;
        EXPECT_TRUE(scene->AddObject(model));
        model->GetSpaceNode()->SetPosition(at);
        return model;
    }
    // The reference's inputs: the camera, the window, a black background.
    std::string Inputs() {
        render::ICameraBase& view = *camera->GetRenderCamera();
        const float size[2] = {kWidth, kHeight};
        const float black[3] = {0, 0, 0};
        return Line("view", view.GetViewMatrix().Data(), 16) +
               Line("projection", view.GetProjection(false).Data(), 16) + Line("size", size, 2) +
               Line("background", black, 3);
    }
    static std::string PaneLine(const Matrix& world, const PaneLook& look) {
        std::vector<float> values;
        for (const auto& corner : kPaneCorners) {
            const Vector3 at = Vector3(corner[0], corner[1], corner[2]).TransformAffine(world);
            values.insert(values.end(), {at.x, at.y, at.z});
        }
        values.insert(values.end(), {look.red, look.green, look.blue, look.alpha});
        return Line("pane", values.data(), values.size());
    }
    // The frame against numpy's picture: the pixels compared, those of the colour given, the channels
    // further than the tolerance off.
    struct Comparison {
        int compared = 0;
        int ofColour = 0;
        int wrong = 0;
    };
    Comparison Compare(const std::vector<uint8_t>& pixels, const std::string& inputs,
                       const std::array<float, 3>& colour) {
        const std::string file = zubo::testing::TempPath("panes_inputs.txt");
        std::ofstream(file) << inputs;
        const std::vector<float> reference =
            RunPictureReference("panes_reference.py", file, zubo::testing::TempPath("panes_expected.bin"));
        Comparison out;
        for (size_t i = 0; i + 3 < reference.size() && i + 3 < pixels.size(); i += 4) {
            if (reference[i + 3] == 0.0f)
                continue;
            ++out.compared;
            bool match = true;
            for (int c = 0; c < 3; ++c) {
                out.wrong += std::abs(pixels[i + c] - reference[i + c]) > 2.0f ? 1 : 0;
                match = match && std::abs(reference[i + c] - colour[static_cast<size_t>(c)]) < 0.5f;
            }
            out.ofColour += match ? 1 : 0;
        }
        return out;
    }
};

// A red pane at z 0 and a blue one 3 behind it, overlapping: from the front (orthographic, sorted by depth)
// the red one blends last, from the back (perspective, sorted by distance) the blue one; where they overlap
// numpy's back-to-front blend over black shows, a quarter of the far colour under half the near one.
TEST_F(SceneDrawingPixelsTest, OverlappingTransparentPanesBlendBackToFrontFromEitherSide) {
    LookAtTheModels();
    Model* red = AddPane(kRed, {0.0f, 0.0f, 0.0f});
    Model* blue = AddPane(kBlue, {1.5f, 0.5f, 3.0f});
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    ASSERT_TRUE(red->IsTransparent());
    auto* eye = static_cast<SpaceNode*>(camera->GetSpaceNode());
    struct View {
        const char* name;
        bool perspective;
        Vector3 position, forward;
        std::array<float, 3> overlap;
    };
    for (const View& v : {View{"front", false, {1.0f, 0.5f, -20.0f}, {0, 0, 1}, {127.5f, 0.0f, 63.75f}},
                          View{"back", true, {1.0f, 0.5f, 23.0f}, {0, 0, -1}, {63.75f, 0.0f, 127.5f}}}) {
        SCOPED_TRACE(v.name);
        if (v.perspective)
            camera->SetPerspective(40.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
        eye->SetPlacement(v.position, v.forward, {0.0f, 1.0f, 0.0f});
        WorldFrame();
        const std::vector<uint8_t> pixels = WorldFrame();
        const Comparison result = Compare(pixels,
                                          Inputs() + PaneLine(red->GetSpaceNode()->GetWorldMatrix(), kRed) +
                                              PaneLine(blue->GetSpaceNode()->GetWorldMatrix(), kBlue),
                                          v.overlap);
        EXPECT_GT(result.compared, kWidth * kHeight / 2);
        EXPECT_GT(result.ofColour, 200) << "the overlap";
        EXPECT_EQ(result.wrong, 0);
    }
    for (Model* model : {red, blue})
        ASSERT_TRUE(scene->RemoveObject(model));
}

// A card of billboard type 1 seen by a turned, rolled perspective camera faces it: its pixels are numpy's
// projection of a rectangle along the camera's own right and up axes; turned it was not.
TEST_F(SceneDrawingPixelsTest, ABillboardCardFacesTheCamera) {
    scene->GetEnvironment().backgroundColor = 0xFF000000;
    camera->SetPerspective(45.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
    static_cast<SpaceNode*>(camera->GetSpaceNode())
        ->SetPlacement({6.0f, 5.0f, -10.0f}, Vector3{-6.0f, -5.0f, 10.0f}.Normalized(),
                       Vector3{0.3f, 1.0f, 0.0f}.Normalized());
    Model* card = AddPane(kCard, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(card, nullptr);
    card->GetSpaceNode()->SetBillboardType(BILLBOARD_TYPE_STANDARD);
    WorldFrame();
    const std::vector<uint8_t> pixels = WorldFrame();
    EXPECT_FALSE(card->GetSpaceNode()->GetWorldRotation().IsIdentity());
    const float billboard[9] = {0, 0, 0, 2, 1, kCard.red, kCard.green, kCard.blue, kCard.alpha};
    const Comparison facing =
        Compare(pixels, Inputs() + Line("billboard", billboard, 9), {kCard.red, kCard.green, kCard.blue});
    EXPECT_GT(facing.compared, kWidth * kHeight / 2);
    EXPECT_GT(facing.ofColour, 1500);
    EXPECT_EQ(facing.wrong, 0);
    // Unturned, the card would not cover those pixels.
    const Comparison unturned =
        Compare(pixels, Inputs() + PaneLine(Matrix::Identity(), kCard), {kCard.red, kCard.green, kCard.blue});
    EXPECT_GT(unturned.wrong, 100);
    ASSERT_TRUE(scene->RemoveObject(card));
}

// Camera auto-occlusion: the camera backed up to an opaque card, its near plane cutting the card's grown
// box, leaves the card out of the picture, and the blended pane beyond it beside shows over black as numpy
// composes it alone; without the switch the card fills the view.
TEST_F(SceneDrawingPixelsTest, ACardTheCameraBacksIntoIsNotDrawnWithAutoOcclusion) {
    scene->GetEnvironment().backgroundColor = 0xFF000000;
    camera->SetPerspective(40.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
    static_cast<SpaceNode*>(camera->GetSpaceNode())->SetPlacement({0.0f, 0.0f, -1.5f}, {0, 0, 1}, {0, 1, 0});
    Model* card = AddPane(kCard, {0.0f, 0.0f, 0.0f});
    Model* beside = AddPane(kBlue, {3.5f, 0.0f, 8.0f});
    ASSERT_NE(card, nullptr);
    ASSERT_NE(beside, nullptr);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        card->SetCamAutoOcclusion(on);
        WorldFrame();
        // The camera's matrices as the frames left them.
        const std::string alone = Inputs() + PaneLine(beside->GetSpaceNode()->GetWorldMatrix(), kBlue);
        const Comparison result = Compare(WorldFrame(), alone, {0.0f, 0.0f, 127.5f});
        EXPECT_EQ(card->IsOccludingCamera(), on);
        EXPECT_GT(result.compared, kWidth * kHeight / 2);
        if (on) {
            EXPECT_GT(result.ofColour, 200) << "the pane beside";
            EXPECT_EQ(result.wrong, 0);
        } else {
            EXPECT_GT(result.wrong, kWidth * kHeight / 2) << "the card in front";
        }
    }
    for (Model* model : {card, beside})
        ASSERT_TRUE(scene->RemoveObject(model));
}

// Out of post-processing a model draws after the pipeline's stages: under a stage that halves green and
// quarters blue, the triangle taking part is numpy's raster of the tinted flat colour, out of it its own
// colour; with the stage off both show the flat colour.
TEST_F(SceneDrawingPixelsTest, AModelOutOfPostProcessingEscapesTheTint) {
    LookAtTheModels();
    ServeFixtureFiles(*res, "fx", {"invert.vs"});
    res->Write("fx/tint_stage.zfx",
               "technique TShader { pass P0 { EnableZTest = false; CullMode = CullNone;\n"
               "VertexShader = \"invert.vs\" vs_3_0 VSMain; PixelShader = \"tint_stage.ps\" ps_3_0 PSMain; } }\n",
               0);
    res->Write(
        "fx/tint_stage_gl.ps",
        "precision mediump float;\nuniform sampler2D Tex0;\nvarying vec2 vertexTexcoord;\n"
        "void PSMain() { gl_FragColor = vec4(texture2D(Tex0, vertexTexcoord).rgb * vec3(1.0, 0.5, 0.25), 1.0); }\n",
        0);
    std::ifstream in(std::string(ZUBO_SAMPLE_RES) + "/common/pipeline/pipeline.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string pipeline = text.str();
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"id=\"copy\"", "id=\"tint\""},
             {"technique=\"common\\shader\\post_copy.zfx\"", "technique=\"fx\\tint_stage.zfx\""}})
        pipeline.replace(pipeline.find(from), from.size(), to);
    res->Write("fx/tint_pipeline.xml", pipeline, 0);
    Model* model = ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(scene->AddObject(model));
    // Without a pipeline as well, the model out of post-processing is drawn.
    model->EnablePostProcess(false, false);
    WorldFrame();
    ExpectTheTriangleIn(WorldFrame(), *model, {200.0f, 100.0f, 50.0f});
    renderer->ReloadPostProcessFromFile("fx/tint_pipeline.xml");
    struct Case {
        bool stage, takesPart;
        std::array<float, 3> colour;
    };
    // The stage counts its switches on: each case switches it only when it changes.
    bool stage = false;
    for (const Case& c : {Case{true, true, {200.0f, 50.0f, 12.5f}}, Case{true, false, {200.0f, 100.0f, 50.0f}},
                          Case{false, false, {200.0f, 100.0f, 50.0f}}, Case{true, true, {200.0f, 50.0f, 12.5f}},
                          Case{false, true, {200.0f, 100.0f, 50.0f}}}) {
        SCOPED_TRACE(std::string(c.stage ? "stage on, " : "stage off, ") + (c.takesPart ? "in" : "out"));
        if (c.stage != stage)
            renderer->SetPostProcessActive("tint", c.stage);
        stage = c.stage;
        model->EnablePostProcess(c.takesPart, false);
        WorldFrame();
        ExpectTheTriangleIn(WorldFrame(), *model, c.colour);
    }
    ASSERT_TRUE(scene->RemoveObject(model));
}

// In the batch view every material of every visible model takes "ZUBO_DEBUG_BATCH", rebuilt once: the
// triangle of a technique that declares the macro turns from its flat colour to the batch colour its
// shader gives, each where numpy rasterises its corners.
TEST_F(SceneDrawingPixelsTest, TheBatchViewMarksTheVisibleModelsMaterials) {
    LookAtTheModels();
    // The game's macro values: the switch reaches the shader as 0 or 1.
    ServeSampleFiles(*res, "common/shader", {"macro_const.xml"});
    res->Write(
        "fx/batched.zfx",
        "string GlobalParameter < string SasSuportedMacros = \"Supported ZUBO_DEBUG_BATCH Debug FALSE;\"; > = \"\";\n"
        "matrix4 WorldViewProjection : WorldViewProjection;\n"
        "technique Main { pass Flat { EnableZTest = false; CullMode = CullNone; EnableAlphaBlend = false;\n"
        "VertexShader = \"flat.vs\" vs_3_0 VSMain; PixelShader = \"batched.ps\" ps_3_0 PSMain; } }\n",
        0);
    res->Write("fx/batched_gl.ps",
               "precision mediump float;\nvoid PSMain() {\n#if defined(ZUBO_DEBUG_BATCH) && ZUBO_DEBUG_BATCH\n"
               "    gl_FragColor = vec4(20.0, 255.0, 255.0, 255.0) / 255.0;\n#else\n"
               "    gl_FragColor = vec4(200.0, 100.0, 50.0, 255.0) / 255.0;\n#endif\n}\n",
               0);
    res->Write("half_tri.mtg",
               "<MaterialGroup Version='0,0,1,3' Name='half_tri' MaterialCount='1'>"
               "<Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
               "<Material Version='0,0,1,3' Name='Batched'><Technique Type='Effect' TechName='fx/batched.zfx::Main'/>"
               "<ParamTable/></Material></Material_0></MaterialGroup>",
               0);
    Model* model = ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(scene->AddObject(model));
    render::IMaterial* material = model->GetSubMesh(0)->GetMaterial();
    ASSERT_NE(material, nullptr);
    WorldFrame();
    ExpectTheTriangleIn(WorldFrame(), *model, {200.0f, 100.0f, 50.0f});
    EXPECT_STREQ(material->GetMacro("ZUBO_DEBUG_BATCH"), "FALSE");
    renderer->SetDebugMode(render::kDebugViewBatch);
    WorldFrame();
    ExpectTheTriangleIn(WorldFrame(), *model, {20.0f, 255.0f, 255.0f});
    renderer->SetDebugMode(0);
    EXPECT_STREQ(material->GetMacro("ZUBO_DEBUG_BATCH"), "TRUE");
    ASSERT_TRUE(scene->RemoveObject(model));
}

}  // namespace
}  // namespace zubo::world
