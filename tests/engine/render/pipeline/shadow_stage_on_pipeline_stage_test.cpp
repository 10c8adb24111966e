// The shadow map's smoothing fills a pipeline stage pass by pass.
#include <gtest/gtest.h>

#include <deque>

#include "engine/material/shadow_stage.h"
#include "engine/render/pipeline/pipeline_stage.h"
#include "pipeline_rig.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"

namespace zubo::render::pipeline_test {
namespace {

// A technique for every name and a material over it.
class BlurRenderer final : public zubo::testing::NullRenderer {
public:
    // A deque keeps its elements in place while it grows at the end, so the pointers handed out
    // here and in the next method stay valid; a vector would move them.
    ITechnique* CreateTechniqueByFullName(const char*) override { return &techniques.emplace_back(); }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return &materials.emplace_back(technique);
    }
    std::deque<zubo::testing::NullTechnique> techniques;
    std::deque<material_test::ParamMaterial> materials;
};

TEST(ShadowStageOnPipelineStageTest, TwoBlurPassesWithClipSpaceQuads) {
    // The textures outlive the stage's references to them.
    RigTexture shadowMap("shadow", 256, 256, nullptr);
    RigTexture temporary("temporary", 256, 256, nullptr);
    // Declared before the stage and thus destroyed after it, since the stage's passes use the
    // techniques and materials this renderer owns.
    BlurRenderer renderer;
    PipelineRig rig;
    // An empty description: the stage under test is built by hand on the next line and filled by
    // Setup, not read from XML.
    PostProcessPipeline& pipeline = rig.Load(Description(""));
    PipelineStage stage(pipeline, rig);
    ShadowStage shadow(stage);
    ASSERT_TRUE(shadow.Setup(renderer, nullptr, nullptr, &shadowMap, &temporary));
    ASSERT_EQ(stage.GetPassCount(), 2u);
    EXPECT_EQ(stage.GetPasses()[0].record.name, "esm rt0");
    // The second pass reads the temporary texture, not the shadow map, so the passes work in
    // sequence.
    EXPECT_EQ(stage.GetPasses()[1].record.inputs[0], &temporary);
    EXPECT_EQ(stage.GetQuadLayout(), kClipSpaceQuadLayout);
    EXPECT_TRUE(stage.UsesClipSpace()) << "its quads are built in clip space, not in pixels";
    // Two passes with one quad of four corners each.
    EXPECT_EQ(stage.GetQuadVertices().size(), 8u);
    EXPECT_TRUE(stage.IsSupported());
}

}  // namespace
}  // namespace zubo::render::pipeline_test
