// Clearing the stages that are switched off: what only they hold goes back to the device, what an
// enabled stage uses stays, and a stage switched on again makes its targets anew.
#include <gtest/gtest.h>

#include "engine/render/pipeline/pipeline_stage.h"
#include "engine/render/pipeline/stage_classes.h"
#include "pipeline_rig.h"

namespace zubo::render::pipeline_test {
namespace {

using Strings = std::vector<std::string>;

// Two passes: the input into a target of the stage's own, then that target and the shared one into
// the output.
std::string TwoPassStage(const std::string& id, const std::string& own, const std::string& extra = "") {
    return "<Stage id='" + id + "'><Command target='" + own + "' technique='" + id +
           "0'><Textures><Texture source='[StageInput]' sampler='0'/></Textures></Command>"
           "<Command target='[StageOutput]' technique='" +
           id + "1'><Textures><Texture source='" + own + "' sampler='0'/><Texture source='Shared' sampler='1'/>" +
           extra + "</Textures></Command></Stage>";
}

std::vector<std::string> Drawn(const PipelineRig& rig) {
    std::vector<std::string> lines;
    for (const DrawnQuads& quads : rig.drawn) {
        std::string line = quads.target + " " + quads.material + " <-";
        for (const std::string& texture : quads.textures) {
            line += " " + texture;
        }
        lines.push_back(line);
    }
    return lines;
}

bool Holds(PipelineRig& rig, const std::string& name) {
    return rig.Target(name) != nullptr && rig.registry->FindTarget(name) != nullptr;
}

TEST(PipelineClearInactiveTest, OnlyWhatStagesSwitchedOffHoldGoesAndComesBackWhenSwitchedOn) {
    PipelineRig rig(true);
    // "bloom" also names the redirect target: the chain's own targets stay whoever names them.
    PostProcessPipeline& pipeline = rig.Load(Description(
        TwoPassStage("blur", "Half") + TwoPassStage("bloom", "Bright", "<Texture source='Redirect' sampler='2'/>") +
            "<S id='area_blur' class='AreaBlur'><Command/><Command/><Command/></S>",
        "<T id='Half'/><T id='Bright'/><T id='Shared'/>"));
    Renderer& renderer = *rig.renderer;
    renderer.SetPostProcessPipeline(&pipeline);
    renderer.SetPostProcessActive("blur", true);
    renderer.SetPostProcessActive("bloom", true);
    rig.Frame();
    const Strings bothOn = Drawn(rig);
    ASSERT_EQ(bothOn.size(), 4u);
    EXPECT_EQ(bothOn[2], "Bright bloom0 <- PipeTarget1");

    renderer.SetPostProcessActive("bloom", false);
    rig.Frame();
    const Strings blurOnly = Drawn(rig);
    EXPECT_TRUE(Holds(rig, "Bright")) << "switching a stage off keeps its targets";
    RigTexture* bright = nullptr;
    for (const auto& texture : rig.textures) {
        if (texture->name == "Bright") {
            bright = texture.get();
        }
    }
    ASSERT_NE(bright, nullptr);
    EXPECT_GT(bright->references, 0);

    renderer.ClearInactivePostProcesses();
    EXPECT_FALSE(Holds(rig, "Bright"));
    EXPECT_EQ(bright->references, 0);
    for (const char* kept : {"Half", "Shared", "Redirect", "PipeTarget0", "PipeTarget1"}) {
        EXPECT_TRUE(Holds(rig, kept)) << kept;
    }
    const auto& area = dynamic_cast<AreaBlur&>(*pipeline.FindStage("area_blur"));
    EXPECT_EQ(rig.releasedQuads,
              (std::set<const std::vector<QuadVertex>*>{&pipeline.FindStage("bloom")->GetQuadVertices(),
                                                        &area.GetQuadVertices(), &area.GetAreaVertices()}))
        << "the quads of the stages switched off, and of those only";

    rig.Frame();
    EXPECT_EQ(Drawn(rig), blurOnly) << "the enabled stage draws as before";

    renderer.SetPostProcessActive("bloom", true);
    EXPECT_TRUE(Holds(rig, "Bright")) << "made again when switched on";
    rig.Frame();
    EXPECT_EQ(Drawn(rig), bothOn);
    renderer.SetPostProcessPipeline(nullptr);
}

// A target both a stage switched off and an enabled one read is kept; with every stage on, clearing
// gives back nothing.
TEST(PipelineClearInactiveTest, TargetsAnEnabledStageUsesStay) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(
        Description(TwoPassStage("blur", "Half") + TwoPassStage("glow", "Half"), "<T id='Half'/><T id='Shared'/>"));
    pipeline.EnableStage("blur", true);
    pipeline.EnableStage("glow", true);
    rig.Frame();
    pipeline.ClearInactiveStages();
    EXPECT_TRUE(rig.releasedQuads.empty());
    pipeline.EnableStage("glow", false);
    pipeline.ClearInactiveStages();
    EXPECT_TRUE(Holds(rig, "Half"));
    EXPECT_TRUE(Holds(rig, "Shared"));
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"Half<-Redirect", "backbuffer<-Half"}));
}

}  // namespace
}  // namespace zubo::render::pipeline_test
