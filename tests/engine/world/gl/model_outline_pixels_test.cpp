// A model's outline drawn by the render module's outline kind on llvmpipe in the colour the model's own
// variable of that technique holds: numpy's rasterisation of the model's triangle moved out by the kind's
// width three ways in that colour, with the model's own triangle over them, whether the model is drawn
// through the view's instancing baskets (alone in one, or sharing it with a like model) or alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/i_ext_technique.h"
#include "engine/utils/hashing.h"
#include "engine/world/lighting/render_view.h"
#include "engine/world/model_objects/model_ext_technique.h"
#include "tests/engine/world/gl/model_scene_fixture.h"

namespace zubo::world {
namespace {

class ModelOutlinePixelsTest : public ModelScenePixelsTest {
protected:
    // The outline kind loads its technique as the renderer starts.
    void ServeFiles() override {
        std::ifstream in(std::string(ZUBO_WORLD_GL_TESTS) + "/fixtures/outline_color.zfx");
        std::ostringstream text;
        text << in.rdbuf();
        res->Write("common/outline.zfx", text.str(), 0);
        ServeFixtureFiles(*res, "common", {"outline_color.vs", "outline_color.ps"});
    }

    void ExpectTheOutlineInTheModelsColour(bool instanced) {
        LookAtTheModels();
        Model* model = ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false);
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(scene->AddObject(model));
        model->EnableInstancing(instanced);
        ASSERT_NO_FATAL_FAILURE(Outline(*model));
        WorldFrame();
        const std::vector<uint8_t> pixels = WorldFrame();
        // The view drew the model as asked: in a basket, or alone.
        const std::vector<ISpaceObject*>& inBaskets = scene->GetRenderView()->GetInstancedObjects();
        ASSERT_EQ(std::count(inBaskets.begin(), inBaskets.end(), model) == 1, instanced);

        const std::vector<float> screen = ScreenCorners(*model);
        ASSERT_EQ(screen.size(), 6u);
        std::vector<float> inputs = {kWidth, kHeight};
        AddOutline(inputs, screen);
        inputs.insert(inputs.end(), screen.begin(), screen.end());
        inputs.insert(inputs.end(), {200.0f, 100.0f, 50.0f});
        ExpectTheRaster(pixels, inputs, 1000);
    }

    // Two like models share one basket, whose one draw is its first member's; the one outlined (the first or
    // the other) has its outline all the same, the other none.
    void ExpectTheOutlineOfOneOfTwoInABasket(bool outlineTheFirst) {
        LookAtTheModels();
        Model* models[2] = {ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false),
                            ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false)};
        for (Model* model : models) {
            ASSERT_NE(model, nullptr);
            ASSERT_TRUE(scene->AddObject(model));
        }
        models[0]->GetSpaceNode()->SetPosition({-5.0f, 0.0f, 0.0f});
        models[1]->GetSpaceNode()->SetPosition({6.0f, 0.0f, 0.0f});
        Model& outlined = *models[outlineTheFirst ? 0 : 1];
        ASSERT_NO_FATAL_FAILURE(Outline(outlined));
        WorldFrame();
        const std::vector<uint8_t> pixels = WorldFrame();
        const std::vector<ISpaceObject*>& inBaskets = scene->GetRenderView()->GetInstancedObjects();
        ASSERT_EQ(inBaskets, (std::vector<ISpaceObject*>{models[0], models[1]}));

        std::vector<float> inputs = {kWidth, kHeight};
        const std::vector<float> rim = ScreenCorners(outlined);
        ASSERT_EQ(rim.size(), 6u);
        AddOutline(inputs, rim);
        for (Model* model : models) {
            const std::vector<float> screen = ScreenCorners(*model);
            ASSERT_EQ(screen.size(), 6u);
            inputs.insert(inputs.end(), screen.begin(), screen.end());
            inputs.insert(inputs.end(), {200.0f, 100.0f, 50.0f});
        }
        ExpectTheRaster(pixels, inputs, 2000);
    }

    // The model shows the outline, in the colour set on its own variables of the kind.
    static void Outline(Model& model) {
        model.ShowExtTechnique(render::kExtTechOutline, true);
        ASSERT_TRUE(model.IsExtTechniqueShown(render::kExtTechOutline));
        ModelExtTechnique* variables = model.GetExtTechnique(render::kExtTechOutline);
        ASSERT_NE(variables, nullptr);
        ASSERT_TRUE(variables->SetFloatArray(common::HashString("EdgeColour"), kColour, 4));
    }

    // The frame is numpy's raster of the inputs over at least as many pixels as given, and the rim is there
    // at all, in the colour.
    static void ExpectTheRaster(const std::vector<uint8_t>& pixels, const std::vector<float>& inputs, int least) {
        const auto [compared, coloured, wrong] = CompareWithRaster(pixels, inputs, 1);
        EXPECT_GT(compared, kWidth * kHeight / 2);
        EXPECT_GT(coloured, least);
        EXPECT_EQ(wrong, 0);
        int outlined = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            outlined += pixels[i] == 51 && pixels[i + 1] == 153 && pixels[i + 2] == 255 ? 1 : 0;
        EXPECT_GT(outlined, 50);
    }

    // The model's triangle on the screen, as numpy projects it.
    std::vector<float> ScreenCorners(Model& model) {
        return ProjectedPoints(model.GetSpaceNode()->GetWorldMatrix(), *camera->GetRenderCamera(),
                               model.GetSegment(0)->GetVertexData()->GetPositions().data(), 3);
    }

    // The outline of the triangle for numpy's raster: the triangle moved right and up, left and up, then down by
    // the kind's width, in the colour; the model's own goes over them.
    static void AddOutline(std::vector<float>& inputs, const std::vector<float>& screen) {
        const float width = 3.0f;
        for (const auto& [dx, dy] :
             std::vector<std::pair<float, float>>{{width, -width}, {-width, -width}, {0.0f, width}}) {
            for (size_t i = 0; i < 6; i += 2)
                inputs.insert(inputs.end(), {screen[i] + dx, screen[i + 1] + dy});
            inputs.insert(inputs.end(), {kColour[0] * 255.0f, kColour[1] * 255.0f, kColour[2] * 255.0f});
        }
    }

    static constexpr float kColour[4] = {0.2f, 0.6f, 1.0f, 1.0f};
};

TEST_F(ModelOutlinePixelsTest, AnInstancedModelsOutlineTakesTheColourTheModelSetOnItsTechnique) {
    ExpectTheOutlineInTheModelsColour(true);
}

TEST_F(ModelOutlinePixelsTest, AModelDrawnAloneHasTheSameOutline) { ExpectTheOutlineInTheModelsColour(false); }

TEST_F(ModelOutlinePixelsTest, ABasketsFirstMemberHasItsOutlineAndTheOtherNone) {
    ExpectTheOutlineOfOneOfTwoInABasket(true);
}

TEST_F(ModelOutlinePixelsTest, AModelSharingItsBasketWithALikeOneHasItsOwnOutline) {
    ExpectTheOutlineOfOneOfTwoInABasket(false);
}

}  // namespace
}  // namespace zubo::world
