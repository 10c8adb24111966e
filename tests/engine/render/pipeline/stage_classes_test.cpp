// The stage classes in the pipeline: which pass materials get which values, and how they draw.
#include "engine/render/pipeline/stage_classes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/pipeline/renderer_pipeline_services.h"
#include "engine/render/pipeline/stage_parameters.h"
#include "engine/render/sky/sky_box_render_step.h"
#include "pipeline_rig.h"
#include "tests/support/recording_log.h"

namespace zubo::render::pipeline_test {
namespace {

// The values of the material's last SetFloatArray of the parameter, as the journal wrote them.
std::vector<float> Floats(const material_test::Journal& journal, const std::string& material,
                          const std::string& parameter) {
    std::vector<float> values;
    for (const std::string& line : journal.Of(material + " SetFloatArray ")) {
        // The parameter name must close the line after a space, so asking for "Offset" does not
        // match "_Offset". The length check comes first because the subtraction is unsigned and
        // would wrap on a shorter line.
        if (line.size() < parameter.size() + 1 ||
            line.compare(line.size() - parameter.size() - 1, std::string::npos, " " + parameter) != 0) {
            continue;
        }
        // What follows the prefix starts with the parameter's id and then the comma-separated
        // values, so the first field is read just to step over it.
        std::istringstream fields(line.substr(material.size() + std::string(" SetFloatArray ").size()));
        std::string id, list;
        fields >> id >> list;
        // A later call replaces an earlier one's values; a parameter that was never set leaves the
        // result empty, which some tests check for.
        values.clear();
        std::istringstream items(list);
        for (std::string item; std::getline(items, item, ',');) {
            values.push_back(std::stof(item));
        }
    }
    return values;
}

// Takes vectors and fixed arrays alike, needing just size() and indexing. The size assertion
// leaves this helper before the loop could read past the shorter list, but it does not end the
// calling test.
template <typename Values>
void ExpectValues(const std::vector<float>& got, const Values& expected, const std::string& what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        // A small tolerance, as the values were written to the journal as text and parsed back.
        EXPECT_NEAR(got[i], expected[i], 1e-6) << what << " [" << i << "]";
    }
}

// No frame is drawn here: enabling a stage is enough to set its pass values. The expected numbers
// are computed for 640 by 480, the size the rig's pipeline works at.
TEST(StageClassesTest, BloomDofLenDirtyAndAreaBlurSetTheirPassValuesWhenEnabled) {
    PipelineRig rig;
    PostProcessPipeline& pipeline =
        rig.Load(Description(CopyStage("b", "Bloom", 4) + CopyStage("d", "Dof_DX") + CopyStage("l", "LenDirty", 5) +
                             CopyStage("area_blur", "AreaBlur", 3)));
    for (const char* id : {"b", "d", "l", "area_blur"}) {
        pipeline.EnableStage(id, true);
    }
    const auto bloom = stage_params::Bloom(640, 480);
    ExpectValues(Floats(rig.journal, "b0", "DownSampleOffsets"), bloom.downSampleOffsets, "DownSampleOffsets");
    ExpectValues(Floats(rig.journal, "b1", "BrightnessSampleOffsets"), bloom.brightnessOffsets, "Brightness");
    ExpectValues(Floats(rig.journal, "b2", "HorizontalBloomWeights"), bloom.weights, "HorizontalBloomWeights");
    ExpectValues(Floats(rig.journal, "b3", "VerticalBloomSampleOffsets"), bloom.verticalOffsets, "Vertical");
    ExpectValues(Floats(rig.journal, "d0", "filterTaps"), stage_params::DofFilterTaps(640, 480), "filterTaps");
    const auto dirt = stage_params::LenDirty(640, 480);
    // The offsets are not numbered like the passes: entry 1 belongs to pass 2.
    ExpectValues(Floats(rig.journal, "l2", "_Offset"), dirt.offsets[1], "_Offset");
    ExpectValues(Floats(rig.journal, "l4", "_BloomColor"), dirt.bloomColor, "_BloomColor");
    ExpectValues(Floats(rig.journal, "area_blur2", "GaussianBlurParam"), stage_params::AreaBlurKernel(640, 480),
                 "GaussianBlurParam");
    EXPECT_TRUE(Floats(rig.journal, "area_blur0", "GaussianBlurParam").empty()) << "only passes 1 and 2";
}

TEST(StageClassesTest, GaussianBlurTakesTheDescriptionsKernelListOrTheDefault) {
    testing::EngineWideLog log;
    PipelineRig rig;
    // Kernel entries may be expressions over the viewport size. At 640 by 480 the first x becomes
    // -1/640 and the last w becomes 480.
    const std::string kernels =
        "<Kernels><K x='-1/VIEWPORT_WIDTH' y='0' z='0.5' w='0'/><K x='1/VIEWPORT_WIDTH' y='0' z='0.5' "
        "w='VIEWPORT_HEIGHT'/></Kernels>";
    // The open bracket makes this x impossible to evaluate.
    const std::string broken = "<Kernels><K x='1/(' y='0' z='0' w='0'/></Kernels>";
    // Counts back the length of the closing tag to put the list inside the stage as its last
    // child, so it depends on CopyStage ending its text with exactly that tag.
    auto withKernels = [](const std::string& id, const std::string& list) {
        std::string stage = CopyStage(id, "GaussanBlur", 2);
        return stage.insert(stage.size() - std::string("</Stage>").size(), list);
    };
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("plain", "GaussanBlur", 2) +
                                                         withKernels("listed", kernels) + withKernels("bad", broken)));
    for (const char* id : {"plain", "listed", "bad"}) {
        pipeline.EnableStage(id, true);
    }
    // With no list in the description, the default kernel is used, which depends on the width
    // alone.
    ExpectValues(Floats(rig.journal, "plain1", "PixelKernelWeight"), stage_params::DefaultBlurKernel(640),
                 "default kernel");
    ExpectValues(Floats(rig.journal, "listed0", "PixelKernelWeight"),
                 std::vector<float>{-1 / 640.0f, 0, 0.5f, 0, 1 / 640.0f, 0, 0.5f, 480}, "kernel list");
    EXPECT_TRUE(
        log.Contains("Custom Gaussian Blur Kernel Size is 2, make sure effect(.zfx, .ps, .vs) Variable "
                     "PixelKernelWeight is of the same size."));
    // One entry that cannot be evaluated drops the whole list: the parameter is not set at all,
    // neither to a partial kernel nor to the default.
    EXPECT_TRUE(Floats(rig.journal, "bad0", "PixelKernelWeight").empty());
}

TEST(StageClassesTest, HdrSeesTheTimeSinceItsLastFrame) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("hdr", "Hdr", 7)));
    pipeline.EnableStage("hdr", true);
    rig.time = 10.0;
    rig.Frame();
    // With no earlier frame the stage measures from -100000, so time 10 gives 10 + 100000 =
    // 100010.
    ExpectValues(Floats(rig.journal, "hdr6", "time_passed"), std::vector<float>{100010.0f}, "first frame");
    rig.time = 10.25;
    rig.Frame();
    // From here on it is the difference between frames: 10.25 - 10.0 = 0.25.
    ExpectValues(Floats(rig.journal, "hdr6", "time_passed"), std::vector<float>{0.25f}, "next frame");
    // Seven passes over two frames would make fourteen draws, so the list holds the last frame's
    // alone.
    EXPECT_EQ(rig.drawn.size(), 7u);
}

TEST(StageClassesTest, AreaBlurKeepsFiftyAreasAndDrawsThemAsQuads) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(
        Description("<S id='area_blur' class='AreaBlur'><Command target='PipeTarget0'/><Command target='PipeTarget1'/>"
                    "<Command command='DrawGeometry' target='[StageOutput]'><Textures><Texture source='[StageInput]' "
                    "sampler='0'/></Textures></Command></S>"));
    // One area more than the stage keeps. The pipeline's call takes left, top, right, bottom,
    // unlike the renderer's, so each area is 64 wide and 32 high and starts one pixel further
    // right.
    for (int i = 0; i < 51; ++i) {
        pipeline.AddBlurArea(float(i), 10, float(i) + 64, 42);
    }
    auto* area = dynamic_cast<AreaBlur*>(pipeline.FindStage("area_blur"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetAreas().size(), AreaBlur::kMaxAreas);
    pipeline.EnableStage("area_blur", true);
    rig.Frame();
    ASSERT_EQ(rig.drawn.size(), 3u);
    const DrawnQuads& areas = rig.drawn[2];
    EXPECT_EQ(areas.corners.size(), 4 * AreaBlur::kMaxAreas);
    // The first corner belongs to area 0, so it is the 51st that was turned away, not the oldest.
    // Positions are shifted by half a pixel while texture coordinates are not: left 0 and top 10
    // give -0.5 and 9.5, with 0 and 10/480.
    EXPECT_EQ(areas.corners[0], (QuadVertex{-0.5f, 9.5f, 0, 1, 0xFFFFFFFF, 0, 10 / 480.0f}));
    // The opposite corner of the same area: right 64 and bottom 42 give 63.5 and 41.5, with 64/640
    // and 42/480.
    EXPECT_EQ(areas.corners[2], (QuadVertex{63.5f, 41.5f, 0, 1, 0xFFFFFFFF, 64 / 640.0f, 42 / 480.0f}));
}

TEST(StageClassesTest, GlowDrawsItsBoxOnlyWhenPlaced) {
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(Glow::IsPlaced(identity));
    // An identity matrix means the box was not placed, and the comparison has a tolerance: a shift
    // of 0.00009 still counts as identity, while 0.0002 does not.
    identity[12] = 0.00009f;
    EXPECT_FALSE(Glow::IsPlaced(identity));
    identity[12] = 0.0002f;
    EXPECT_TRUE(Glow::IsPlaced(identity));

    PipelineRig rig;
    PostProcessPipeline& pipeline =
        rig.Load(Description("<S id='glow' class='Glow'><Command command='DrawGeometry' target='[StageOutput]' "
                             "technique='box'/></S>"));
    pipeline.EnableStage("glow", true);
    rig.Frame();
    // The stage is enabled, but the rig's box matrix still counts as unplaced, so the geometry
    // command is skipped.
    EXPECT_TRUE(rig.drawn.empty());
    // Changing the scale alone is enough to place the box; it need not be moved.
    rig.boxMatrix[0] = 2.0f;
    rig.Frame();
    ASSERT_EQ(rig.drawn.size(), 1u);
    EXPECT_EQ(rig.drawn[0].target, "box");
}

TEST(StageClassesTest, SunShaftGetsTheSunBeforeItsLastPassAndDistortionDrawsNothing) {
    PipelineRig rig;
    PostProcessPipeline& pipeline =
        rig.Load(Description(CopyStage("sun", "SunShaft", 2) + CopyStage("wave", "Distortion")));
    pipeline.EnableStage("sun", true);
    pipeline.EnableStage("wave", true);
    rig.Frame();
    // Three passes are described, two for the sun shaft and one for the distortion, and two are
    // drawn.
    EXPECT_EQ(rig.drawn.size(), 2u) << "the distortion stage draws nothing";
    // The entry lists the materials handed over and how many draws had been made: both passes'
    // materials arrive in one call, after the first draw and before the second.
    EXPECT_EQ(rig.sunShafts, std::vector<std::string>{"sun0 sun1 after 1"}) << "every pass, before the last";
}

// The renderer's services hand the stage's passes to the renderer's sky: "sun_pos" on the last (its
// 0.025) while the sun shaft is on, "sun_clor" on the first; nothing without a sky or with the shaft off.
TEST(StageClassesTest, RendererServicesHandTheSunShaftPassesToTheSky) {
    PipelineRig rig(true);
    rig.Load(Description(CopyStage("sun", "SunShaft", 2)));
    // The renderer's own services are tested here in place of the rig's, which just note the call.
    RendererPipelineServices services(*rig.renderer, *rig.owner, *rig.registry, rig.depthStep);
    SkyBoxRenderStep sky(*rig.renderer);
    const std::vector<IMaterial*> passes{&rig.Material(0), &rig.Material(1)};
    // Called first with no sky set, then with a sky whose shaft is off; the journal check below
    // covers both calls.
    services.ApplySunShaft(passes);
    rig.renderer->SetWeatherStep(&sky);
    services.ApplySunShaft(passes);
    EXPECT_TRUE(rig.journal.Of("sun1 SetFloatArray").empty()) << "no sky, then the shaft off";
    sky.EnableEffect(IWeather::kSunShaft, true);
    services.ApplySunShaft(passes);
    // The sky is a local of this test, so the renderer must not be left pointing at it.
    rig.renderer->SetWeatherStep(nullptr);
    // The sun starts overhead (0, 1, 0); the shaft's own value is 1.
    ExpectValues(Floats(rig.journal, "sun1", "sun_pos"), std::vector<float>{0.0f, 1.0f, 1.0f, 0.025f}, "sun_pos");
    ExpectValues(Floats(rig.journal, "sun0", "sun_clor"), std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}, "sun_clor");
    EXPECT_TRUE(Floats(rig.journal, "sun0", "sun_pos").empty()) << "not on the first pass";
}

TEST(StageClassesTest, ColorGradingTellsItsLutSizeAfterDrawing) {
    PipelineRig rig;
    PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("grade", "ColorGrading")));
    pipeline.EnableStage("grade", true);
    rig.Frame();
    EXPECT_TRUE(rig.journal.Of("grade0 SetVarFloat").empty()) << "no lut, no size";
    RigTexture lut("lut", 32, 1, nullptr);
    // Textures are looked up by the hash of the parameter's name, the same key form the journal
    // shows for "lut_size".
    rig.Material(0).textures[common::HashString("texture_lut")] = &lut;
    rig.Frame();
    // Two frames were drawn but there is a single entry, since the first had no lut. The texture
    // is 32 wide and 1 high, and the size told is its width.
    EXPECT_EQ(rig.journal.Of("grade0 SetVarFloat"),
              std::vector<std::string>{"grade0 SetVarFloat " + std::to_string(common::HashString("lut_size")) +
                                       " 32.000000 lut_size"});
}

}  // namespace
}  // namespace zubo::render::pipeline_test
