// The renderer with a pipeline: the scripts' switches reach it and a frame runs the scene through it.
#include <gtest/gtest.h>

#include "engine/render/pipeline/stage_classes.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/render/stereo_renderer.h"
#include "pipeline_rig.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"

namespace zubo::render::pipeline_test {
namespace {

using Strings = std::vector<std::string>;

// Walks one pipeline through the renderer's script-facing calls. Each switch is set through the
// renderer and then checked through the renderer's own answer, the stage or the target list, so a
// call that stopped short of the pipeline would show.
TEST(RendererPostProcessTest, ScriptSwitchesReachThePipeline) {
    PipelineRig rig(true);
    Renderer& renderer = *rig.renderer;
    EXPECT_FALSE(renderer.IsPostProcessSupported("a")) << "no pipeline yet";
    PostProcessPipeline& pipeline = rig.Load(Description(
        CopyStage("a", "Base", 2) + "<S id='area_blur' class='AreaBlur'><Command/><Command/><Command/></S>"));
    renderer.SetPostProcessPipeline(&pipeline);
    EXPECT_TRUE(renderer.IsPostProcessSupported("a"));
    EXPECT_EQ(renderer.GetPostProcessCmdCount("a"), 2);
    // Pass materials are named by stage id and pass index, so the second of the two passes is
    // "a1"; index 2 is one past the end and answers null.
    EXPECT_EQ(renderer.GetPostProcessMaterial("a", 1)->GetName(), std::string("a1"));
    EXPECT_EQ(renderer.GetPostProcessMaterial("a", 2), nullptr);
    renderer.SetPostProcessActive("a", true);
    std::vector<std::string> active;
    renderer.GetActivePostProcesses(active);
    EXPECT_EQ(active, Strings{"a"});
    renderer.SetPostProcessDrawState("a", 5);
    EXPECT_EQ(renderer.GetPostProcessDrawState("a"), 5);
    // The scripts give left, right, top and bottom.
    renderer.AddBlurArea(1, 2, 3, 4);
    // Held by reference into the stage's own list, so the later check that it is empty sees the
    // effect of ClearBlurAreas without fetching it again.
    const auto& areas = dynamic_cast<AreaBlur&>(*pipeline.FindStage("area_blur")).GetAreas();
    ASSERT_EQ(areas.size(), 1u);
    // The stage keeps left, top, right, bottom: the call's 1, 2, 3, 4 (left 1, right 2, top 3,
    // bottom 4) is stored as 1, 3, 2, 4.
    EXPECT_EQ(areas[0], (std::array<float, 4>{1, 3, 2, 4}));
    renderer.ClearBlurAreas();
    EXPECT_TRUE(areas.empty());
    EXPECT_FALSE(renderer.InsertPostProcessTarget("mine", 77)) << "no such render target";
    EXPECT_TRUE(renderer.InsertPostProcessTarget("mine", kBackBufferTargetId));
    EXPECT_NE(pipeline.Targets().Find("mine"), nullptr);
    EXPECT_TRUE(renderer.RemovePostProcessTarget("mine"));
    EXPECT_EQ(pipeline.Targets().Find("mine"), nullptr);
    // The renderer lets go of the pipeline before the rig is torn down, so it keeps no pointer
    // into it.
    renderer.SetPostProcessPipeline(nullptr);
}

// StartAfterInit has to cope with both cases: with no pipeline set it does nothing to fail on, and
// with one set it reads the description. Unlike rig.Load, rig.Make leaves the description unread,
// which is why stage "a" is not found until the second call.
TEST(RendererPostProcessTest, TheGamesStartAfterInitReadsTheDescriptionOnTheDevice) {
    PipelineRig rig(true);
    Renderer& renderer = *rig.renderer;
    renderer.StartAfterInit();
    PostProcessPipeline& pipeline = rig.Make(Description(CopyStage("a")));
    renderer.SetPostProcessPipeline(&pipeline);
    EXPECT_EQ(pipeline.FindStage("a"), nullptr);
    renderer.StartAfterInit();
    EXPECT_NE(pipeline.FindStage("a"), nullptr);
    EXPECT_TRUE(renderer.IsPostProcessSupported("a"));
    renderer.SetPostProcessPipeline(nullptr);
}

// Two active stages are the shortest chain with a target in between: "a" reads the redirect and
// writes PipeTarget1, "b" reads that and, being last, writes the back buffer.
TEST(RendererPostProcessTest, AFrameDrawsTheSceneIntoTheRedirectAndTheChainIntoTheBackBuffer) {
    PipelineRig rig(true);
    Renderer& renderer = *rig.renderer;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a") + CopyStage("b")));
    renderer.SetPostProcessPipeline(&pipeline);
    renderer.SetPostProcessActive("a", true);
    renderer.SetPostProcessActive("b", true);

    stand_in::StandInTechnique technique;
    stand_in::StandInMaterial material(&technique);
    SceneContext scene;
    RenderContext item;
    item.SetMaterial(&material);
    item.SetQueueId(0x30);
    scene.AddRenderContext(&item);
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.AddRenderStep(0, kBackBufferTargetId, &scene, nullptr);
    // Emptied after BeginFrame, so that the list compared below holds just what RenderFrame drew.
    rig.drawn.clear();
    ASSERT_TRUE(renderer.RenderFrame());
    // The step names the back buffer as its target, yet the scene goes to the redirect, where the
    // chain's first stage can read it.
    EXPECT_TRUE(rig.Target("Redirect")->WasAppliedThisFrame());
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "backbuffer<-PipeTarget1"}));
    renderer.EndFrame();
    renderer.SetPostProcessPipeline(nullptr);
}

// The stage is an ordinary one and the description adds a GearVRTarget; setting the pipeline on a
// stereo renderer is what turns the chain's end from the back buffer to that target.
TEST(RendererPostProcessTest, TheStereoRendererSendsTheChainToTheStereoTarget) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a"), "<T id='GearVRTarget'/>"));
    StereoRenderer stereo(*rig.owner, *rig.registry);
    stereo.SetPostProcessPipeline(&pipeline);
    pipeline.EnableStage("a", true);
    ASSERT_TRUE(stereo.BeginFrame());
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), Strings{"GearVRTarget<-Redirect"});
    stereo.EndFrame();
    stereo.SetPostProcessPipeline(nullptr);
}

// Notes each queue drawn with the target it went into, and which clears reached the device.
class PostSceneJournal final : public SceneContext {
public:
    explicit PostSceneJournal(PipelineRig& rig) : rig(rig) {}
    // Claims to have items although nothing was added, and claims them for the post-scene queue
    // alone, so that queue is the one a frame has reason to draw.
    bool IsEmpty() override { return false; }
    bool QueueHasItems(uint32_t queue) override { return queue == kPostSceneQueue; }
    void DrawQueue(uint32_t queue) override {
        if (queue == kPostSceneQueue) {
            RenderTarget* target = rig.registry->GetCurrentTarget();
            drawn.push_back(target != nullptr ? target->GetName() : "none");
            // Counts the clears that had reached the device when the queue was drawn. Compared
            // with the frame's total afterwards, it shows whether a clear came later and wiped the
            // queue's picture.
            clearsBefore = rig.devices->back()->log->Count("Clear");
        }
    }
    std::vector<std::string> drawn;
    size_t clearsBefore = 0;

private:
    PipelineRig& rig;
};

// After the chain the main scene draws its post-scene queue over the picture with the back buffer's
// depth cleared, into the stereo target while the pipeline has one.
TEST(RendererPostProcessTest, ThePostSceneQueueIsDrawnOverTheChainsPicture) {
    // Both runs use the same description, GearVRTarget included, so the stereo switch alone
    // decides where the chain and the queue end up.
    for (bool stereo : {false, true}) {
        PipelineRig rig(true);
        Renderer& renderer = *rig.renderer;
        PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a"), "<T id='GearVRTarget'/>"));
        renderer.SetPostProcessPipeline(&pipeline);
        pipeline.SetStereo(stereo);
        renderer.SetPostProcessActive("a", true);
        PostSceneJournal scene(rig);
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.AddRenderStep(0, kBackBufferTargetId, &scene, nullptr);
        // Drops what BeginFrame logged. The scene's count and the list gathered below both start
        // from this point, which makes them comparable.
        rig.devices->back()->log->Clear();
        ASSERT_TRUE(renderer.RenderFrame());
        const std::string chainTarget = stereo ? "GearVRTarget" : "backbuffer";
        EXPECT_EQ(rig.DrawnTargets(), Strings{chainTarget + "<-Redirect"});
        EXPECT_EQ(scene.drawn, Strings{chainTarget}) << stereo;
        const auto& calls = rig.devices->back()->log->Calls();
        std::vector<std::string> clears;
        for (const auto& call : calls) {
            if (call.name == "Clear") {
                clears.push_back(call.args);
            }
        }
        // Equal counts mean no clear followed the queue, so the last entry is the clear made just
        // ahead of it.
        ASSERT_EQ(clears.size(), scene.clearsBefore);
        EXPECT_EQ(clears.back().substr(0, 2), "2,") << "depth only, last before the queue";
        renderer.EndFrame();
        renderer.SetPostProcessPipeline(nullptr);
    }
}

}  // namespace
}  // namespace zubo::render::pipeline_test
