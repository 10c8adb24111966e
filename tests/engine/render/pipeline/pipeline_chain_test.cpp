// The chain on a recording device: real render targets, the pipeline's own bindings and quads.
#include <gtest/gtest.h>

#include "engine/device/device_render_surface.h"
#include "engine/render/pipeline/pipeline_stage.h"
#include "engine/render/pipeline/stage_classes.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "pipeline_rig.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/recording_log.h"
#include "tests/support/null_scene_context.h"

namespace zubo::render::pipeline_test {
namespace {

using Strings = std::vector<std::string>;

// DrawnTargets lists each quad as target<-source. The first stage reads Redirect and writes
// PipeTarget1, the next writes PipeTarget0, and the last enabled stage goes to the back buffer
// instead of the next ping-pong target. Parity is true after an odd number of passes.
TEST(PipelineChainTest, ThreeStagesRunFromRedirectThroughBothPingPongTargetsToTheBackBuffer) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a") + CopyStage("b") + CopyStage("c")));
    for (const char* id : {"a", "b", "c"}) {
        pipeline.EnableStage(id, true);
    }
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(),
              (Strings{"PipeTarget1<-Redirect", "PipeTarget0<-PipeTarget1", "backbuffer<-PipeTarget0"}));
    EXPECT_TRUE(pipeline.GetPassParity()) << "three passes";

    // Two stages: the second writes the back buffer from PipeTarget1.
    pipeline.EnableStage("b", false);
    // The chain is bound again during the frame, so the switch made above shows only after this
    // call. The list of drawn targets covers the latest frame alone, which is why it now holds two
    // entries and not five.
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "backbuffer<-PipeTarget1"}));
    EXPECT_FALSE(pipeline.GetPassParity()) << "two passes";
}

// While the diagnostics switch is on, the map knows which stages use each target as the chain binds
// them now; a stage switched off uses none. Off, nothing is recorded.
TEST(PipelineChainTest, UsageTrackingKnowsWhichStagesUseEachTarget) {
    using Names = std::set<std::string>;
    for (bool tracking : {true, false}) {
        // The switch is static, so it outlives each rig. It is set before the rig exists so that
        // the whole life of the pipeline, loading included, runs under one setting.
        PipelineTargetMap::SetUsageTracking(tracking);
        PipelineRig rig;
        const std::string mix =
            "<Stage id='mix'><Command target='[StageOutput]' technique='mix'><Textures>"
            "<Texture source='[StageInput]' sampler='0'/><Texture source='Extra' sampler='1'/>"
            "</Textures></Command></Stage>";
        PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a") + mix, "<T id='Extra'/>"));
        pipeline.EnableStage("a", true);
        pipeline.EnableStage("mix", true);
        rig.Frame();
        PipelineTargetMap& targets = pipeline.Targets();
        // Redirect is a user name here as well as a target name. Stage a reads Redirect and writes
        // PipeTarget1, mix reads PipeTarget1 and Extra and writes the back buffer. PipeTarget0 has
        // a user although no pass of this two-stage chain draws into it.
        const std::map<std::string, Names> expected{{"Redirect", {"Redirect", "a"}},
                                                    {"PipeTarget0", {"Redirect"}},
                                                    {"PipeTarget1", {"a", "mix"}},
                                                    {"Extra", {"mix"}},
                                                    {"[BackBuffer]", {"mix"}}};
        for (const auto& [target, users] : expected) {
            EXPECT_EQ(targets.GetUsers(target), tracking ? users : Names{}) << target << " " << tracking;
        }
        // With mix off, a becomes the last stage and reads Redirect straight into the back buffer.
        // Extra loses its only user and PipeTarget1 loses both, so these two sets are empty with
        // tracking on or off.
        pipeline.EnableStage("mix", false);
        rig.Frame();
        EXPECT_TRUE(targets.GetUsers("Extra").empty());
        EXPECT_TRUE(targets.GetUsers("PipeTarget1").empty()) << "the last stage now writes the back buffer";
        EXPECT_EQ(targets.GetUsers("[BackBuffer]"), tracking ? Names{"a"} : Names{});
    }
    // Puts the static switch back to off, so that tests run later in the same process don't
    // inherit it.
    PipelineTargetMap::SetUsageTracking(false);
}

// A stage that samples its input and the shadow map.
const std::string kLitStage =
    "<Stage id='lit'><Command target='[StageOutput]' technique='lit'><Textures>"
    "<Texture source='[StageInput]' sampler='0'/><Texture source='[ShadowMap]' sampler='3'/></Textures></Command>"
    "</Stage>";

// A "[ShadowMap]" source binds the first enabled shadow map's depth texture, held while bound; without
// a map the sampler stays empty, and that is no missing input.
TEST(PipelineChainTest, AShadowMapSourceBindsTheShadowMapsDepth) {
    testing::RecordingLog log;
    // The engine log is process-wide and now points at a local object, so it has to be reset
    // before this function returns. Between here and the reset there are only EXPECT checks, which
    // don't leave the function on failure as an ASSERT would.
    common::SetEngineLog(&log);
    for (bool map : {true, false}) {
        PipelineRig rig;
        RigTexture shadow("shadow", 1024, 1024, nullptr);
        rig.shadowMapTexture = map ? &shadow : nullptr;
        PostProcessPipeline& pipeline = rig.Load(Description(kLitStage));
        pipeline.EnableStage("lit", true);
        rig.Frame();
        const PipelineStage::Pass& pass = pipeline.FindStage("lit")->GetPasses().front();
        EXPECT_EQ(pass.record.inputs[3], map ? &shadow : nullptr);
        // The count starts at 1 for the texture itself. A bound pass adds one hold, giving 2;
        // without a map nothing refers to the texture and it stays at 1.
        EXPECT_EQ(shadow.references, map ? 2 : 1);
        // Releasing the targets also drops the pass's hold on the shadow map. This has to come
        // before the end of the loop body: shadow is declared after rig and so is destroyed first,
        // and a hold still in place would then refer to a dead texture.
        pipeline.ReleaseTargets();
        EXPECT_EQ(shadow.references, 1);
    }
    EXPECT_FALSE(log.Contains("post-process input texture [ShadowMap] not found"));
    common::SetEngineLog(nullptr);
}

// The chain stays set up while maps come, are made again and go: each frame the source follows the
// manager's texture, holds the new one, lets the old one go and tells the pass its size.
TEST(PipelineChainTest, AShadowMapSourceFollowsTheManagerFromFrameToFrame) {
    PipelineRig rig;
    RigTexture first("first", 512, 512, nullptr);
    RigTexture second("second", 1024, 1024, nullptr);
    PostProcessPipeline& pipeline = rig.Load(Description(kLitStage));
    pipeline.EnableStage("lit", true);
    rig.Frame();
    // The reference is taken once and read again after later frames, so the test relies on the
    // pass staying in place while only the shadow map changes.
    const PipelineStage::Pass& pass = pipeline.FindStage("lit")->GetPasses().front();
    ASSERT_EQ(pass.record.inputs[3], nullptr);
    // The cast is needed because every element of the braced list must have the same type for it
    // to be deduced. The order covers a map appearing, being replaced by another and going away;
    // the last step also leaves both textures unheld before they are destroyed.
    for (RigTexture* map : {&first, &second, static_cast<RigTexture*>(nullptr)}) {
        // Cleared before the frame so that the SetFloatArray lines counted below come from this
        // frame alone.
        rig.journal.Clear();
        rig.shadowMapTexture = map;
        rig.Frame();
        EXPECT_EQ(pass.record.inputs[3], map);
        // On the second turn first drops from 2 to 1 while second rises from 1 to 2. A source that
        // took the new texture without letting the old one go would leave first at 2.
        EXPECT_EQ(first.references, map == &first ? 2 : 1);
        EXPECT_EQ(second.references, map == &second ? 2 : 1);
        ASSERT_EQ(rig.drawn.size(), 1u);
        EXPECT_EQ(rig.drawn[0].textures.size(), map != nullptr ? 2u : 1u);
        // In the turn without a map this holds the second map's size, but it isn't used: no
        // SetFloatArray line is expected then, so the loop below has nothing to compare.
        const std::string size = map == &first ? "512.000000,512.000000," : "1024.000000,1024.000000,";
        EXPECT_EQ(rig.journal.Of("lit SetFloatArray").size(), map != nullptr ? 1u : 0u);
        for (const std::string& line : rig.journal.Of("lit SetFloatArray")) {
            EXPECT_NE(line.find(size + " 2 TexSize3"), std::string::npos) << line;
        }
    }
}

// Having a stage loaded is not enough to start redirection; it must be enabled. With none enabled
// the targets aren't even created. Forcing the redirect makes them, and the head stage then has to
// carry the picture from Redirect to the back buffer itself.
TEST(PipelineChainTest, WithoutStagesNothingIsRedirectedUnlessForcedThenTheHeadCopies) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a")));
    rig.Frame();
    EXPECT_FALSE(pipeline.IsRedirectOn());
    EXPECT_FALSE(pipeline.AreTargetsCreated());
    EXPECT_TRUE(rig.drawn.empty());

    pipeline.SetForcedRedirect(true);
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"backbuffer<-Redirect"}));
    EXPECT_EQ(rig.drawn[0].material, "default") << "the copy uses the renderer's default effect";
    // The generation recorded with the first copy is compared with that of the next frame. Equal
    // values show that the same quad was drawn again and not a rebuilt one.
    const uint64_t firstQuads = rig.drawn[0].generation;
    rig.Frame();
    ASSERT_EQ(rig.drawn.size(), 1u);
    EXPECT_EQ(rig.drawn[0].generation, firstQuads) << "the copy's quad is not rebuilt every frame";
}

TEST(PipelineChainTest, TargetSizesAndDepthSharing) {
    testing::EngineWideLog log;
    PipelineRig rig;
    // A scale of 0 makes the declared width and height count, so Fixed is 64x64 whatever size is
    // passed in. Any other scale multiplies the size passed in: Half gets 640 * 0.5 = 320.
    const std::string targets =
        "<T id='Fixed' scale='0' width='64' height='64'/><T id='Half' scale='0.5' share_scene_depth='true'/>"
        "<T id='Whole' share_scene_depth='true'/>";
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a"), targets));
    PipelineTargetMap& map = pipeline.Targets();
    ASSERT_TRUE(map.CreateRenderTarget("Fixed", 1920, 1080, false));
    EXPECT_EQ(rig.Target("Fixed")->GetViewport().width, 64u);
    EXPECT_EQ(rig.Target("Fixed")->GetViewport().height, 64u);

    // Failing to share the scene depth is logged but doesn't fail the creation, so the call still
    // returns true. Half is refused for its scale; Whole has no scale of its own and ends in the
    // other message.
    ASSERT_TRUE(map.CreateRenderTarget("Half", 640, 480, false));
    EXPECT_EQ(rig.Target("Half")->GetViewport().width, 320u);
    EXPECT_TRUE(log.Contains("share depth failed, scale must match redirect scale"));
    ASSERT_TRUE(map.CreateRenderTarget("Whole", 640, 480, false));
    EXPECT_TRUE(log.Contains("share depth failed, should not happen"));

    // The same size again only refreshes.
    RenderTarget* before = rig.Target("Fixed");
    // The size passed in differs from the first call, 800x600 against 1920x1080, but with scale 0
    // both come out as 64x64. The resulting size is what counts, so the existing target object is
    // kept.
    ASSERT_TRUE(map.CreateRenderTarget("Fixed", 800, 600, false));
    EXPECT_EQ(rig.Target("Fixed"), before);
    EXPECT_TRUE(log.Contains("pipeline target [Fixed] already created"));
    EXPECT_FALSE(map.CreateRenderTarget("Nowhere", 8, 8, false));
    EXPECT_TRUE(log.Contains("[shader] can't find pipeline target [Nowhere] in targetmap"));
}

// Bracketed sources stand for whatever the current frame supplies and aren't declared as targets.
// Looking one up by name in the target map would log the message checked at the end, as
// CreateRenderTarget does for an undeclared name.
TEST(PipelineChainTest, SourcesBoundFromTheFrameAskForNoTarget) {
    testing::EngineWideLog log;
    PipelineRig rig;
    const std::string stage =
        "<Stage id='mix' class='Base'><Command command='DrawQuad' target='[StageOutput]' technique='mix0'><Textures>"
        "<Texture source='[StageInput]' sampler='0'/><Texture source='[ShadowMap]' sampler='1'/>"
        "<Texture source='[StageOutput]' sampler='2'/><Texture source='[SceneDepthTexture]' sampler='3'/>"
        "</Textures></Command></Stage>";
    PostProcessPipeline& pipeline = rig.Load(Description(stage));
    pipeline.EnableStage("mix", true);
    rig.Frame();
    EXPECT_FALSE(log.Contains("can't find pipeline target"));
}

TEST(PipelineChainTest, OutsizedDeclaredSizesStayWithinTheDevice) {
    PipelineRig rig;
    rig.facts.maxTargetSize = 256;
    // These values can't be converted to uint32_t as they are: in C++ the conversion of a float
    // that is NaN or out of range is undefined. Both dimensions therefore have to be brought into
    // 1 to maxTargetSize first.
    const std::string targets =
        "<T id='Huge' scale='0' width='1e30' height='100000'/><T id='Endless' scale='inf'/>"
        "<T id='Nan' scale='0' width='nan' height='-5'/>";
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a"), targets));
    PipelineTargetMap& map = pipeline.Targets();
    struct Case {
        const char* name;
        uint32_t width, height;
    };
    // Huge is cut to 256 from its declared size, and Endless from 640 and 480 times infinity. Nan
    // falls to the lower limit in both directions, since neither a NaN width nor a height of -5
    // gives a usable size.
    for (const Case& c : {Case{"Huge", 256, 256}, Case{"Endless", 256, 256}, Case{"Nan", 1, 1}}) {
        ASSERT_TRUE(map.CreateRenderTarget(c.name, 640, 480, false)) << c.name;
        EXPECT_EQ(rig.Target(c.name)->GetViewport().width, c.width) << c.name;
        EXPECT_EQ(rig.Target(c.name)->GetViewport().height, c.height) << c.name;
    }
    // A script's redirect scale is no better bounded.
    rig.redirectScale = 1e30f;
    // Creates the redirect along with the other targets without drawing a frame.
    pipeline.CreateTargets();
    EXPECT_EQ(rig.Target("Redirect")->GetViewport().width, 256u);
}

// Enabling is counted, so each enable needs its own disable. The state is separate from the count:
// 2 after the enable that switches the stage on, 0 after a further enable, 1 once a frame has been
// drawn.
TEST(PipelineChainTest, EnableCountsAndStateValues) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a")));
    PipelineStage& stage = *pipeline.FindStage("a");
    pipeline.EnableStage("a", true);
    EXPECT_EQ(stage.GetState(), 2) << "newly enabled";
    pipeline.EnableStage("a", true);
    EXPECT_EQ(stage.GetState(), 0);
    pipeline.EnableStage("a", false);
    EXPECT_TRUE(stage.IsEnabled()) << "enabled twice, disabled once";
    pipeline.EnableStage("a", false);
    // One disable more than there were enables. The count stays at 0 and doesn't become -1;
    // otherwise the single enable further down would only bring it back to 0 and the stage would
    // stay off.
    pipeline.EnableStage("a", false);
    EXPECT_EQ(stage.GetEnableCount(), 0) << "never below 0";
    EXPECT_FALSE(pipeline.IsRedirectOn());
    pipeline.EnableStage("a", true);
    rig.Frame();
    EXPECT_EQ(stage.GetState(), 1) << "after drawing";
    EXPECT_EQ(pipeline.GetActiveStages(), Strings{"a"});
}

// Neither stage is enabled by hand. bind_rt ties glow to the container target Scene and mark to
// render queue 3, and each frame switches them on according to what the scene and the container
// hold.
TEST(PipelineChainTest, ContainerAndBoundQueueSwitchStages) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(
        Description(CopyStage("glow", "Base", 1, "bind_rt='Scene'") + CopyStage("mark", "Base", 1, "bind_rt='3'"),
                    "<T id='Scene' container='true'/>"));
    SceneContext scene;
    rig.Frame(&scene);
    EXPECT_TRUE(pipeline.GetActiveStages().empty());

    stand_in::StandInTechnique technique;
    stand_in::StandInMaterial material(&technique);
    RenderContext inQueue3;
    // The item carries a material and the queue number that mark is bound to. Adding it to the
    // scene activates mark only, as the container is still empty.
    inQueue3.SetMaterial(&material);
    inQueue3.SetQueueId(3);
    scene.AddRenderContext(&inQueue3);
    rig.Frame(&scene);
    EXPECT_EQ(pipeline.GetActiveStages(), Strings{"mark"});

    RenderContext containerItem;
    // This item goes into the container without a material or a queue; its presence is enough for
    // glow. The earlier item still keeps mark active. The result lists glow first, following the
    // order in the description and not the order of activation.
    pipeline.Targets().Find("Scene")->Container()->AddRenderContext(&containerItem);
    rig.Frame(&scene);
    EXPECT_EQ(pipeline.GetActiveStages(), (Strings{"glow", "mark"}));
}

TEST(PipelineChainTest, RedirectFormatAndSampleCountRebuildTheRedirect) {
    testing::EngineWideLog log;
    PipelineRig rig;
    rig.facts.multisampleRedirect = true;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a")));
    pipeline.EnableStage("a", true);
    rig.Frame();
    EXPECT_EQ(rig.formats["Redirect"], image::PixelFormat::A8R8G8B8) << "ARGB16 without float targets";

    pipeline.SetRedirectFloatFormat(image::PixelFormat::A16fB16fG16fR16f.value);
    // Setting the format only records the wish; this call rebuilds the redirect, as the recorded
    // format shows before another frame is drawn. The chain then counts as not set up, so the next
    // frame has to bind its stages to the new target.
    pipeline.ApplyRedirectFormat();
    EXPECT_EQ(rig.formats["Redirect"], image::PixelFormat::A16fB16fG16fR16f);
    EXPECT_TRUE(log.Contains(image::GetPixelFormatName(image::PixelFormat::A16fB16fG16fR16f) + " format"));
    EXPECT_FALSE(pipeline.IsSetUp());

    EXPECT_EQ(pipeline.Targets().Find("Redirect")->multisampleTarget, nullptr);
    pipeline.SetSampleCount(4);
    // The multisample target exists beside the redirect and doesn't replace it: it is a plain
    // surface, and the stage drawn below still samples Redirect. The entry is looked up again
    // after the change and not kept from before it.
    PipelineTargetN* redirect = pipeline.Targets().Find("Redirect");
    ASSERT_NE(redirect->multisampleTarget, nullptr);
    EXPECT_EQ(redirect->multisampleTarget->GetKind(), RenderTargetKind::Surface);
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"backbuffer<-Redirect"}));
}

// More samples than the device makes leave the redirect single-sampled, as a failed creation does.
TEST(PipelineChainTest, ASampleCountBeyondTheDevicesLimitKeepsTheRedirectSingleSampled) {
    testing::EngineWideLog log;
    PipelineRig rig;
    rig.facts.multisampleRedirect = true;
    rig.facts.maxSamples = 4;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a")));
    pipeline.EnableStage("a", true);
    rig.Frame();
    // The refused count comes first, so the turn with 4 also shows that a failed request doesn't
    // prevent a later valid one.
    for (uint32_t samples : {8u, 4u}) {
        // Without this the failure logged for 8 samples would still be found in the turn with 4.
        log.Clear();
        pipeline.SetSampleCount(samples);
        PipelineTargetN* redirect = pipeline.Targets().Find("Redirect");
        EXPECT_EQ(redirect->multisampleTarget != nullptr, samples == 4) << samples;
        EXPECT_EQ(log.Contains("create redirect msaa target fail"), samples == 8) << samples;
        rig.Frame();
        EXPECT_EQ(rig.DrawnTargets(), (Strings{"backbuffer<-Redirect"})) << samples;
    }
}

// One device convention with one quad command, and the two opposite corners expected from them.
// halfPixel shifts the position, originBottom flips the vertical texture coordinate, and the
// command chooses between pixel and clip-space positions.
struct QuadCase {
    const char* name;
    bool halfPixel;
    bool originBottom;
    const char* command;
    QuadVertex topLeft;
    QuadVertex bottomRight;
};

class PipelineQuadTest : public ::testing::TestWithParam<QuadCase> {};

TEST_P(PipelineQuadTest, CornersFollowTheDevice) {
    const QuadCase& c = GetParam();
    PipelineRig rig;
    // The device facts are set before loading and drawing, so the quads are built under the
    // convention of the case.
    rig.facts.halfPixelOffset = c.halfPixel;
    rig.facts.textureOriginBottom = c.originBottom;
    PostProcessPipeline& pipeline = rig.Load(Description(
        "<S id='q'><Command command='" + std::string(c.command) +
        "' target='[StageOutput]'><Textures><Texture source='[StageInput]' sampler='0'/></Textures></Command></S>"));
    pipeline.EnableStage("q", true);
    rig.Frame();
    ASSERT_EQ(rig.drawn.size(), 1u);
    const std::vector<QuadVertex>& corners = rig.drawn[0].corners;
    ASSERT_EQ(corners.size(), 4u);
    // Corners 0 and 2 lie opposite each other, so the two comparisons fix the quad's full extent
    // and its texture range.
    EXPECT_EQ(corners[0], c.topLeft);
    EXPECT_EQ(corners[2], c.bottomRight);
    // The command is turned into a std::string because comparing a const char* with a literal
    // would compare addresses, not text.
    EXPECT_EQ(pipeline.FindStage("q")->GetQuadLayout(),
              std::string(c.command) == "DrawQuadVP" ? kClipSpaceQuadLayout : kPreTransformedQuadLayout);
}

// Half a pixel in clip space. The axis runs from -1 to 1, so one of 640 pixels is 2/640 wide and
// half of it is 1/640.
const float kDx = 1.0f / 640;
const float kDy = 1.0f / 480;
// With the half-pixel offset, pixel positions move by -0.5 on both axes, so 640 becomes 639.5. In
// clip space y points up, so the same shift is -kDx but +kDy. With the origin at the bottom,
// positions stay put and the vertical texture coordinate runs from 1 at the top to 0 at the
// bottom.
const QuadCase kQuadCases[] = {
    {"d3d9_screen",
     true,
     false,
     "DrawQuad",
     {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
     {639.5f, 479.5f, 0, 1, 0xFFFFFFFF, 1, 1}},
    {"gl_screen", false, true, "DrawQuad", {0, 0, 0, 1, 0xFFFFFFFF, 0, 1}, {640, 480, 0, 1, 0xFFFFFFFF, 1, 0}},
    {"d3d9_clip",
     true,
     false,
     "DrawQuadVP",
     {-1 - kDx, 1 + kDy, 0, 1, 0xFFFFFFFF, 0, 0},
     {1 - kDx, -1 + kDy, 0, 1, 0xFFFFFFFF, 1, 1}},
    {"gl_clip", false, true, "DrawQuadVP", {-1, 1, 0, 1, 0xFFFFFFFF, 0, 1}, {1, -1, 0, 1, 0xFFFFFFFF, 1, 0}},
};
// The case name becomes the suffix of the test name. GoogleTest accepts only letters, digits and
// underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(BackEnds, PipelineQuadTest, ::testing::ValuesIn(kQuadCases),
                         [](const ::testing::TestParamInfo<QuadCase>& info) { return std::string(info.param.name); });

// The vertex layout belongs to the stage and not to the single command, so one DrawQuadVP moves
// the whole stage to clip space, even when a DrawQuad comes first. This is settled on loading; no
// frame is drawn.
TEST(PipelineChainTest, MixedQuadCommandsShareTheClipSpaceLayout) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(
        Description("<S id='m'><Command command='DrawQuad' target='[StageOutput]'/><Command command='DrawQuadVP' "
                    "target='[StageOutput]'/></S>"));
    EXPECT_TRUE(pipeline.FindStage("m")->UsesClipSpace());
    EXPECT_EQ(pipeline.FindStage("m")->GetQuadLayout(), kClipSpaceQuadLayout);
}

TEST(PipelineChainTest, StagesWithTooFewPassesForTheirClassAreLeftOut) {
    testing::EngineWideLog log;
    struct Case {
        const char* className;
        int required;
    };
    // The smallest number of passes with which a stage of each class loads. For LenDirty,
    // short_LenDirty gets 4 passes and is dropped while full_LenDirty gets 5 and is kept. The two
    // kinds alternate in the description, so a dropped stage must not end the loading of those
    // after it.
    const Case cases[] = {{"Bloom", 4}, {"GaussanBlur", 2}, {"AreaBlur", 3}, {"LenDirty", 5}, {"Hdr", 7}};
    std::string stages;
    for (const Case& c : cases) {
        stages += CopyStage(std::string("short_") + c.className, c.className, c.required - 1);
        stages += CopyStage(std::string("full_") + c.className, c.className, c.required);
    }
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(stages));
    for (const Case& c : cases) {
        EXPECT_EQ(pipeline.FindStage(std::string("short_") + c.className), nullptr) << c.className;
        EXPECT_NE(pipeline.FindStage(std::string("full_") + c.className), nullptr) << c.className;
        EXPECT_TRUE(log.Contains(std::string("Pipeline PostProcess [short_") + c.className + "] unserialize failed"));
    }
    // Every kept stage's parameters land within its passes.
    for (const Case& c : cases) {
        pipeline.EnableStage(std::string("full_") + c.className, true);
    }
    // Nothing is checked after this frame. It runs the five full stages together, 21 passes in
    // all, and the test passes if their class-specific setup gets through.
    rig.Frame();
}

TEST(PipelineChainTest, UnknownClassesMissingEffectsAndUnsupportedTechniques) {
    testing::EngineWideLog log;
    PipelineRig rig;
    // The sets name effects by stage and pass number, so gone0 is the first pass of gone. They are
    // filled before Load because loading already asks for the effects.
    rig.missingEffects.insert("gone0");
    rig.unsupported.insert("old0");
    PostProcessPipeline& pipeline =
        rig.Load(Description(CopyStage("odd", "Sparkle") + CopyStage("gone") + CopyStage("old")));
    EXPECT_TRUE(log.Contains("Unknown pipeline stage class [Sparkle]"));
    EXPECT_TRUE(log.Contains("Create pipeline stage gone failed"));
    EXPECT_EQ(pipeline.FindStage("gone"), nullptr);
    // An unsupported stage is treated differently from one whose effect is missing: it stays in
    // the pipeline and can be found, but enabling it has no effect. Callers therefore can't take a
    // found stage as one that can be switched on.
    PipelineStage* old = pipeline.FindStage("old");
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(log.Contains("Pipeline PostProcess [old] is not supported"));
    pipeline.EnableStage("old", true);
    EXPECT_FALSE(old->IsEnabled());
}

TEST(PipelineChainTest, ARenderTargetsChainEndsInThatTargetAndTheBackBuffersInTheBackBuffer) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a") + CopyStage("b")));
    pipeline.EnableStage("a", true);
    pipeline.EnableStage("b", true);
    rig.registry->SetTargetPipelines(&pipeline);
    RenderTarget* mine = rig.registry->CreateTarget(
        "Mine", rig.CreateTargetTexture("Mine", 640, 480, image::PixelFormat::A8R8G8B8), nullptr, {}, 0);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->Create());
    mine->SetNeedPostProcess(true);

    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "backbuffer<-PipeTarget1"}));
    // The calls below drive the pipeline directly and not through rig.Frame, so the quads of the
    // frame before have to be removed by hand.
    rig.drawn.clear();
    pipeline.PrepareFrame(nullptr);
    pipeline.BeginRedirect(0xFF000000);
    // The name passed in chooses where the last stage writes. The stages before it use the same
    // ping-pong targets as for the back buffer, and the frame after this shows that the choice
    // doesn't stick.
    pipeline.RenderPostProcess(mine->GetPipelineName(), nullptr);
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "Mine<-PipeTarget1"}));
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "backbuffer<-PipeTarget1"}));

    // Undoes the link between target, registry and pipeline while all three still exist.
    mine->SetNeedPostProcess(false);
    rig.registry->SetTargetPipelines(nullptr);
}

TEST(PipelineChainTest, AStereoDisplaysPictureGoesToItsOwnTarget) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(
        Description(CopyStage("a") + CopyStage("b"), "<T id='GearVRTarget' scale='0' width='64' height='32'/>"));
    pipeline.EnableStage("a", true);
    pipeline.EnableStage("b", true);
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "backbuffer<-PipeTarget1"}));
    EXPECT_EQ(rig.Target("GearVRTarget"), nullptr) << "made only for a stereo display";

    // Turning stereo on is enough: the next frame creates GearVRTarget and sends the last stage
    // there, with no stage enabled again.
    pipeline.SetStereo(true);
    rig.Frame();
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "GearVRTarget<-PipeTarget1"}));
    ASSERT_NE(rig.Target("GearVRTarget"), nullptr);
    // Corner 2 is the bottom right one. Its x is the declared width of 64 and not the back
    // buffer's 640, so the quad was rebuilt for the new end target.
    EXPECT_EQ(rig.drawn.back().corners[2].x, 64.0f) << "the quad covers the stereo target";
}

// A scene whose post-scene queue notes the target it is drawn into and that target's depth.
class PostSceneProbe final : public zubo::testing::NullSceneContext {
public:
    PostSceneProbe(PipelineRig& rig, bool holdsItems) : rig(rig), holdsItems(holdsItems) {}
    // The scene reports content even when holdsItems is false, so the quiet case differs only in
    // its post-scene queue.
    bool IsEmpty() override { return false; }
    void AddRenderContext(RenderContext*) override {}
    void PrepareQueues() override {}
    bool QueueHasItems(uint32_t queue) override { return holdsItems && queue == kPostScene; }
    void DrawQueue(uint32_t queue) override {
        RenderTarget* target = rig.registry->GetCurrentTarget();
        if (queue == kPostScene && target != nullptr) {
            // The entry goes into the same list as the rig's quads, which lets the test check when
            // the queue is drawn between two passes. Its source name is empty, hence the entry
            // ending in "<-".
            rig.drawn.push_back({"post-scene " + target->GetName(), "", {""}, {}});
            // Taken at the moment of drawing, because the target gets its own depth back
            // afterwards and a later look would no longer show what was attached.
            depth = target->GetDepthSurface();
        }
    }
    const math3d::Color32* GetBackgroundColor() override { return nullptr; }
    void SetCamera(ICameraBase*) override {}
    ICameraBase* GetCamera() override { return nullptr; }

    static constexpr uint32_t kPostScene = 208;
    RenderTarget::SurfaceRef depth;

private:
    PipelineRig& rig;
    bool holdsItems;
};

TEST(PipelineChainTest, RestoredSceneDepthDrawsThePostSceneQueueOverASpareCopyWithTheSceneDepth) {
    PipelineRig rig;
    // With RestoreSceneDepth the last stage doesn't write the back buffer itself. Even a single
    // stage ends in PipeTarget1, which leaves room to draw the post-scene queue before the head
    // copies the picture out.
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a"), "", "RestoreSceneDepth='true'"));
    pipeline.EnableStage("a", true);
    PostSceneProbe quiet(rig, false);
    rig.Frame(&quiet);
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "backbuffer<-PipeTarget1"}))
        << "the head copies the last stage's target out";
    EXPECT_FALSE(pipeline.IsPostDepthDrawn());

    PostSceneProbe scene(rig, true);
    rig.Frame(&scene);
    // Stage a writes PipeTarget1, which is copied to the free PipeTarget0. The queue is drawn over
    // that copy, and the head then reads PipeTarget0 and no longer PipeTarget1.
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "PipeTarget0<-PipeTarget1",
                                           "post-scene PipeTarget0<-", "backbuffer<-PipeTarget0"}));
    EXPECT_TRUE(pipeline.IsPostDepthDrawn());
    EXPECT_EQ(rig.drawn[1].material, "default") << "the spare copy";
    const RenderTarget::SurfaceRef& sceneDepth = rig.Target("Redirect")->GetDepthSurface();
    // Two empty references would also compare equal, so the scene depth must be known to exist
    // before the comparison means anything.
    ASSERT_TRUE(sceneDepth);
    EXPECT_EQ(scene.depth, sceneDepth) << "drawn with the scene depth";
    EXPECT_FALSE(rig.Target("PipeTarget0")->GetDepthSurface()) << "its own depth again";
    EXPECT_TRUE(rig.Target("Redirect")->GetDepthSurface());

    // The detour lasts only as long as the queue has items; the next quiet frame returns to the
    // short path.
    rig.Frame(&quiet);
    EXPECT_EQ(rig.DrawnTargets(), (Strings{"PipeTarget1<-Redirect", "backbuffer<-PipeTarget1"}));
}

TEST(PipelineChainTest, ReloadReadsTheFileAgain) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("a")));
    rig.res.Write("common/pipeline/pipeline.xml", Description(CopyStage("a") + CopyStage("b")), 5);
    pipeline.Init();
    EXPECT_EQ(pipeline.FindStage("b"), nullptr) << "Init keeps the cached description";
    // These addresses serve only as keys for the lookup after the reload. They must not be
    // dereferenced then, since the stages that owned the vectors have been replaced.
    const std::vector<QuadVertex>* oldQuads = &pipeline.FindStage("a")->GetQuadVertices();
    const std::vector<QuadVertex>* oldHeadQuads = &pipeline.GetHeadStage()->GetQuadVertices();
    pipeline.Reload(PostProcessPipeline::kDefaultFile);
    EXPECT_NE(pipeline.FindStage("b"), nullptr);
    EXPECT_TRUE(rig.releasedQuads.count(oldQuads) != 0 && rig.releasedQuads.count(oldHeadQuads) != 0)
        << "the old stages give their quad buffers back";
    rig.res.Write("other.xml", Description(CopyStage("c")), 0);
    // A reload replaces the whole set of stages and doesn't merge: a is gone because other.xml
    // describes only c.
    pipeline.Reload("other.xml");
    EXPECT_NE(pipeline.FindStage("c"), nullptr);
    EXPECT_EQ(pipeline.FindStage("a"), nullptr);
}

}  // namespace
}  // namespace zubo::render::pipeline_test
