// The whole pipeline on llvmpipe: the renderer's frame redirects a painted scene into the pipeline's
// targets, made by the render-target registry on the OpenGL device, and the chain's stages draw through
// fixture effects of ours; one shows the depth of a real shadow map. numpy paints the expected pictures
// and scipy blurs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/device/i_swap_chain.h"
#include "engine/device/render_states.h"
#include "engine/render/thread/render_thread.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/pipeline_context.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/material/effect_technique.h"
#include "engine/math3d/color.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/render/pipeline/pipeline_stage.h"
#include "engine/render/pipeline/post_process_pipeline.h"
#include "engine/render/pipeline/renderer_pipeline_services.h"
#include "engine/render/pipeline/stage_parameters.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_post_process_target.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/light_base.h"
#include "engine/render/light_pool.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow/dir_light_shadow_map.h"
#include "engine/render/shadow/shadow_map_mgr.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "platform/win32/win32_windows.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/render/pipeline/gl/pipeline_frame_rig.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/drawing_stand_in/solid_rect_method.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

using namespace gl;
using namespace pipeline_frame;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

RenderMode Mode() {
    RenderMode mode;
    mode.width = kWidth;
    mode.height = kHeight;
    mode.colorDepth = 32;
    return mode;
}

class PipelinePixelsTest : public ::testing::Test, protected RendererFrame {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight, "pipeline-pixels");
        // As in the program, whose window keeps its size: no mode is set after Init.
        RenderMode mode = Mode();
        mode.multisample = startSamples;
        ASSERT_TRUE(StartRenderer(settings, reinterpret_cast<void*>(window->handle()), mode));
        ASSERT_EQ(owner->UsesRenderThread(), settings.enableRenderThread);
        ASSERT_EQ(owner->GetDeviceType(), IRenderer::kDeviceGL);
        host->effects.GetPipelineContext()->attributes = {{device::kUsagePosition, "position"},
                                                          {device::kUsageColor0, "diffuse"},
                                                          {device::kUsageTexCoord0, "texcoord"}};
        drawHost->glDepth = true;
    }
    void TearDown() override {
        StopRenderer();
        window.reset();
    }

    // One frame as the game runs it, with the scene drawn by the main step into the target.
    void Frame(ISceneContext& scene, uint8_t target = kBackBufferTargetId) {
        ASSERT_TRUE(renderer->CheckDevice());
        renderer->AddRenderStep(0, target, &scene, nullptr);
        renderer->SetStage(kBackBufferTargetId);
        renderer->PostProcess();
        renderer->FlipFrameParity();
        EXPECT_EQ(renderer->FinishFrame(), 1);
        renderer->EndFrame();
    }

    // The target's pixels as RGB, rows from the top; every target here has the window's size.
    std::vector<uint8_t> Read(RenderTarget& target) {
        target.Apply();
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GL.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint8_t> rgb(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    rgb[(size_t(y) * width + x) * 3 + c] = rgba[(size_t(height - 1 - y) * width + x) * 4 + c];
                }
            }
        }
        return rgb;
    }
    std::vector<uint8_t> ReadBackBuffer() { return Read(*targets->GetTarget(kBackBufferTargetId)); }

    // numpy's picture of the patches over black with the overlays' colours added, RGB rows from the top.
    std::vector<uint8_t> Painted(const std::vector<Patch>& patches, const std::vector<Patch>& overlays = {}) const {
        const std::string out = zubo::testing::TempPath("pipeline_painted.rgb");
        std::string command = std::string(ZUBO_PYTHON3) + " " ZUBO_PIPELINE_GL_FIXTURES "/add_overlays.py " + out +
                              " " + std::to_string(width) + " " + std::to_string(height) + " 000000";
        for (const std::vector<Patch>* list : {&patches, &overlays}) {
            if (list == &overlays) {
                command += " +";
            }
            for (const Patch& patch : *list) {
                char color[8];
                std::snprintf(color, sizeof color, "%06X", patch.rgb);
                command += " " + std::to_string(patch.left) + "," + std::to_string(patch.top) + "," +
                           std::to_string(patch.right) + "," + std::to_string(patch.bottom) + "," + color;
            }
        }
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream file(out, std::ios::binary);
        std::vector<uint8_t> rgb((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(out.c_str());
        return rgb;
    }

    // scipy's blur passes over the picture, float RGB rows from the top.
    std::vector<float> Blurred(const std::vector<uint8_t>& picture, int passes) const {
        const std::string source = zubo::testing::TempPath("pipeline_source.rgba");
        const std::string out = zubo::testing::TempPath("pipeline_blurred.f32");
        std::vector<uint8_t> rgba;
        for (size_t pixel = 0; pixel * 3 < picture.size(); ++pixel) {
            rgba.insert(rgba.end(), {picture[pixel * 3], picture[pixel * 3 + 1], picture[pixel * 3 + 2], 255});
        }
        std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(rgba.data()), rgba.size());
        const std::string command = std::string(ZUBO_PYTHON3) + " " ZUBO_PIPELINE_GL_FIXTURES "/compose_stages.py " +
                                    source + " " + std::to_string(width) + " " + std::to_string(height) + " " + out +
                                    " " + std::to_string(passes);
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<float> reference(size_t(width) * height * 3);
        std::ifstream(out, std::ios::binary)
            .read(reinterpret_cast<char*>(reference.data()), static_cast<std::streamsize>(reference.size() * 4));
        std::remove(source.c_str());
        std::remove(out.c_str());
        return reference;
    }

    // The pixels farther than the tolerance from the reference, the first few reported.
    template <typename T>
    int Differing(const std::vector<uint8_t>& actual, const std::vector<T>& expected, float tolerance) {
        EXPECT_EQ(actual.size(), expected.size());
        int differing = 0;
        for (size_t pixel = 0; pixel * 3 < std::min(actual.size(), expected.size()); ++pixel) {
            for (size_t c = 0; c < 3; ++c) {
                const float want = static_cast<float>(expected[pixel * 3 + c]);
                if (std::abs(actual[pixel * 3 + c] - want) > tolerance) {
                    if (++differing <= 5) {
                        ADD_FAILURE() << "pixel " << pixel % width << ", " << pixel / width << " channel " << c << ": "
                                      << int(actual[pixel * 3 + c]) << " not " << want;
                    }
                    break;
                }
            }
        }
        return differing;
    }

    // Writes the value into the fixture effect's parameter.
    void SetEffectValue(const std::string& file, const char* name, const float* values, size_t count) {
        EffectTechnique* technique = services->Technique(file);
        ASSERT_NE(technique, nullptr);
        fx::Effect& effect = *technique->GetEffect();
        uint32_t size = 0;
        void* value = effect.GetParamValue(effect.FindParam(common::HashString(name)), &size);
        ASSERT_NE(value, nullptr);
        ASSERT_EQ(size, count * sizeof(float));
        std::memcpy(value, values, size);
    }

    // A window-size change as the game makes it: the renderer's new mode resets the device, its managers
    // losing and restoring their device objects around the reset.
    void ChangeWindowSize(int newWidth, int newHeight) {
        winapi::SetWindowPos(reinterpret_cast<winapi::HWND>(window->handle()), nullptr, 0, 0, newWidth, newHeight, 0);
        RenderMode mode = Mode();
        mode.width = newWidth;
        mode.height = newHeight;
        ASSERT_EQ(renderer->SetRenderMode(mode), 0);
        width = newWidth;
        height = newHeight;
    }

    // The back buffer after a frame of the scene.
    virtual std::vector<uint8_t> Show(ISceneContext& scene) {
        Frame(scene);
        return ReadBackBuffer();
    }

    // A window-size change resets the device and the pipeline remakes its targets at the new size; the
    // stage quads and the glow box it drew before the reset draw the new frame from the same device
    // buffers.
    void GlowChainAcrossAWindowSizeChange() {
        PostProcessPipeline& chain = Load(Description(kGlowStage + Stage("copy", "copy.zfx")));
        services->boxMatrix = {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        SetEffectValue("glow_box.zfx", "box_mat", services->boxMatrix.data(), 16);
        chain.EnableStage("glow", true);
        chain.EnableStage("copy", true);
        PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
        const auto expectFrame = [&](const Patch& box) {
            std::vector<Patch> expected = patches;
            expected.push_back(box);
            EXPECT_EQ(Differing(Show(scene), Painted(expected), 0.0f), 0) << width << "x" << height;
        };
        expectFrame({120, 60, 200, 180, 0xFFFFFF});
        ChangeWindowSize(256, 192);
        expectFrame({96, 48, 160, 144, 0xFFFFFF});
        PipelineTargetN* redirect = chain.Targets().Find("Redirect");
        ASSERT_NE(redirect, nullptr);
        ASSERT_NE(redirect->renderTarget, nullptr);
        EXPECT_EQ(redirect->renderTarget->GetViewport().width, 256u);
    }

    void SetBlurKernel() {
        const std::vector<float> kernel = stage_params::DefaultBlurKernel(static_cast<float>(width));
        SetEffectValue("gaussian_blur.zfx", "PixelKernelWeight", kernel.data(), kernel.size());
    }

    const std::vector<Patch> patches{{0, 0, kWidth, kHeight, 0x102030},
                                     {10, 12, 200, 90, 0xCC3366},
                                     {150, 40, 300, 200, 0x19E64D},
                                     {8, 150, 60, kHeight - 4, 0x8C73F2},
                                     {250, 20, 253, 230, 0xFFFFFF}};
    const std::vector<Patch> edgePatches{{0, 0, kWidth, kHeight, 0x102030},
                                         {0, 20, 40, 200, 0xE0C040},
                                         {kWidth - 30, 60, kWidth, 180, 0x3060F0},
                                         {kWidth - 2, 200, kWidth, kHeight, 0xFFFFFF}};
    // The back buffer's size, which every target here has.
    int width = kWidth;
    int height = kHeight;
    DeviceOwnerSettings settings;
    // `render`/`MultiSample` as the game puts it into the mode the renderer starts in.
    int32_t startSamples = 0;
    std::unique_ptr<gl::testing::TestWindow> window;
};

TEST_F(PipelinePixelsTest, ACopyOnlyChainReproducesItsInputExactly) {
    PostProcessPipeline& chain = Load(Description(Stage("copy", "copy.zfx")));
    chain.EnableStage("copy", true);
    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
    Frame(scene);
    ASSERT_TRUE(chain.AreTargetsCreated());
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted(patches), 0.0f), 0);
}

TEST_F(PipelinePixelsTest, TheForcedRedirectCopiesThroughTheDefaultEffectExactly) {
    PostProcessPipeline& chain = Load(Description(Stage("copy", "copy.zfx")));
    chain.SetForcedRedirect(true);
    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
    Frame(scene);
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted(patches), 0.0f), 0);
}

TEST_F(PipelinePixelsTest, ThreeStagesComposeAsNumpyComposesThem) {
    PostProcessPipeline& chain = Load(Description(Stage("blur_a", "gaussian_blur.zfx") +
                                                  Stage("blur_b", "gaussian_blur.zfx") + Stage("copy", "copy.zfx")));
    SetBlurKernel();
    for (const char* id : {"blur_a", "blur_b", "copy"}) {
        chain.EnableStage(id, true);
    }
    // The second scene's left and right edges differ, where the blur clamps as scipy's does.
    for (const std::vector<Patch>& painted : {patches, edgePatches}) {
        PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, painted}});
        Frame(scene);
        EXPECT_EQ(Differing(ReadBackBuffer(), Blurred(Painted(painted), 2), 1.0f), 0);
    }
}

TEST_F(PipelinePixelsTest, AMultisampledRedirectResolvesIntoTheChain) {
    PostProcessPipeline& chain = Load(Description(Stage("copy", "copy.zfx")));
    chain.SetSampleCount(4);
    chain.EnableStage("copy", true);
    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
    Frame(scene);
    PipelineTargetN* redirect = chain.Targets().Find("Redirect");
    ASSERT_NE(redirect, nullptr);
    ASSERT_NE(redirect->multisampleTarget, nullptr);
    EXPECT_TRUE(redirect->multisampleTarget->WasAppliedThisFrame()) << "the scene is drawn multisampled";
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted(patches), 0.0f), 0);
}

TEST_F(PipelinePixelsTest, WithRestoredSceneDepthThePostSceneQueueLandsOnTheChainsPicture) {
    PostProcessPipeline& chain = Load(Description(Stage("blur", "gaussian_blur.zfx"), "RestoreSceneDepth='true'"));
    SetBlurKernel();
    chain.EnableStage("blur", true);
    const std::vector<Patch> marks{{20, 100, 120, 140, 0xF0E010}, {280, 180, 300, 230, 0x00FF80}};
    PaintedScene scene(*owner->GetDevice(),
                       {{PaintedScene::kSceneQueue, patches}, {PaintedScene::kPostSceneQueue, marks}});
    Frame(scene);
    EXPECT_TRUE(chain.IsPostDepthDrawn());
    // The marks are drawn after the blur, so they keep their edges.
    std::vector<float> expected = Blurred(Painted(patches), 1);
    const std::vector<uint8_t> overlay = Painted(marks);
    for (const Patch& mark : marks) {
        for (int y = mark.top; y < mark.bottom; ++y) {
            for (int x = mark.left; x < mark.right; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const size_t at = (size_t(y) * kWidth + x) * 3 + c;
                    expected[at] = overlay[at];
                }
            }
        }
    }
    EXPECT_EQ(Differing(ReadBackBuffer(), expected, 1.0f), 0);
}

TEST_F(PipelinePixelsTest, ARenderTargetsOwnPipelineRunsOnItsScene) {
    PostProcessPipeline& chain = Load(Description(Stage("blur", "gaussian_blur.zfx")));
    SetBlurKernel();
    chain.EnableStage("blur", true);
    ITexture* texture =
        textures->CreateEmptyTexture(kWidth, kHeight, owner->GetDevice()->GetDefaultColorFormat(true), 1, 0);
    ASSERT_NE(texture, nullptr);
    RenderTarget* mine = targets->CreateTarget("Mine", texture, nullptr, image::PixelFormat(), 0);
    texture->Release();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->Create());
    mine->SetNeedPostProcess(true);
    const std::string name = mine->GetPipelineName();
    ASSERT_NE(chain.Targets().Find(name), nullptr);
    RenderTarget& back = *targets->GetTarget(kBackBufferTargetId);
    back.SetClearColor(0xFF336699u);
    back.Apply();
    back.Clear(true, nullptr, device::kClearColor);

    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
    Frame(scene, mine->GetId());
    EXPECT_EQ(Differing(Read(*mine), Blurred(Painted(patches), 1), 1.0f), 0);
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted({{0, 0, kWidth, kHeight, 0x336699}}), 0.0f), 0)
        << "the back buffer keeps its clear";
    mine->SetNeedPostProcess(false);
    EXPECT_EQ(chain.Targets().Find(name), nullptr);
}

// A glow stage copies its input and draws its box over it where "box_mat" places it: scaled by a quarter
// across and a half up, the box from -1 to 1 covers the middle of the screen.
TEST_F(PipelinePixelsTest, AGlowStageDrawsItsBoxWhereTheMatrixPlacesIt) {
    PostProcessPipeline& chain = Load(Description(kGlowStage + Stage("copy", "copy.zfx")));
    // Symmetric, so either way the device hands it to the shader it scales the same.
    services->boxMatrix = {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SetEffectValue("glow_box.zfx", "box_mat", services->boxMatrix.data(), 16);
    chain.EnableStage("glow", true);
    chain.EnableStage("copy", true);
    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
    Frame(scene);
    std::vector<Patch> expected = patches;
    expected.push_back({120, 60, 200, 180, 0xFFFFFF});
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted(expected), 0.0f), 0);

    // At the identity the box stays unplaced and nothing is drawn over the copy.
    services->boxMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Frame(scene);
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted(patches), 0.0f), 0);
}

TEST_F(PipelinePixelsTest, AfterAWindowSizeChangeTheChainAndTheGlowBoxDrawAtTheNewSize) {
    GlowChainAcrossAWindowSizeChange();
}

// The renderer started with the section `render` given: the options are read once, at Init.
class PipelineStartOptionsPixelsTest : public PipelinePixelsTest {
protected:
    void StartWith(const std::string& attributes, int32_t samples) {
        LoadRenderSection(attributes);
        startSamples = samples;
        PipelinePixelsTest::SetUp();
    }
    void SetUp() override {}
    void TearDown() override {
        PipelinePixelsTest::TearDown();
        LoadRenderSection("EnableBlendBuffer='False' RedirectBackbuffer='False'");
    }
    static void LoadRenderSection(const std::string& attributes) {
        utils::XmlDocHandle config;
        const std::string text = "<zubo><render " + attributes + "/></zubo>";
        ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
        utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
    }

    // A draw item of the scene contexts' stand-in method: a rectangle of the colour (0xRRGGBB, channels
    // in fifths of 255 so that the target stores them exactly), from pixels counted from the top left.
    RenderContext* Item(stand_in::StandInMaterial& material, float left, float top, float right, float bottom) {
        RenderContext* item = renderer->CreateRenderContext();
        item->SetMaterial(&material);
        item->SetPrimaryStates(0, true);
        RenderContext::Matrix m = RenderContext::kIdentityMatrix;
        const float x0 = -1.0f + 2.0f * left / width;
        const float y0 = 1.0f - 2.0f * bottom / height;
        m[0] = -1.0f + 2.0f * right / width - x0;
        m[5] = 1.0f - 2.0f * top / height - y0;
        m[12] = x0;
        m[13] = y0;
        m[14] = 0.5f;
        item->SetWorldMatrix(m.data());
        items.push_back(item);
        return item;
    }
    static std::array<float, 4> Color(uint32_t rgb) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
    }
    void ReleaseItems() {
        for (RenderContext* item : items) {
            renderer->ReleaseRenderContext(item);
        }
        items.clear();
    }
    std::vector<RenderContext*> items;
};

// Items whose technique names a container target, and items whose material may go to the blend buffer,
// leave the main scene for those targets; the stages bound to the targets add their pictures to the
// scene's, and the frame is the sum numpy makes.
TEST_F(PipelineStartOptionsPixelsTest, ContainerAndBlendBufferItemsShowInTheComposedFrame) {
    StartWith("EnableBlendBuffer='True'", 0);
    const auto addStage = [](const std::string& id, const std::string& source) {
        return "<Stage id='" + id + "' bind_rt='" + source +
               "'><Command command='DrawQuadVP' target='[StageOutput]' technique='add_overlay.zfx'><Textures>"
               "<Texture source='[StageInput]' sampler='0'/><Texture source='" +
               source + "' sampler='1'/></Textures></Command></Stage>";
    };
    Load("<Pipeline><Setup><T id='Glow' container='true'/></Setup><CommandQueue>" + addStage("glow", "Glow") +
         addStage("blend", "[BlendBuffer]") + "</CommandQueue></Pipeline>");
    // The scene contexts draw their items through the stand-in; the stages through the effects.
    stand_in::SolidRectMethod method(*owner->GetDevice());
    std::shared_ptr<IPostProcessTarget> glow = renderer->GetRenderTargetByName("Glow");
    ASSERT_NE(glow, nullptr);
    stand_in::StandInTechnique glowTechnique;
    glowTechnique.target = glow;
    glowTechnique.color = Color(0x663300);
    stand_in::StandInMaterial glowMaterial(&glowTechnique);
    stand_in::StandInTechnique blendTechnique;
    blendTechnique.color = Color(0x006699);
    stand_in::StandInMaterial blendMaterial(&blendTechnique);
    blendMaterial.blendBuffer = true;
    stand_in::StandInTechnique sceneTechnique;
    sceneTechnique.color = Color(0x333333);
    stand_in::StandInMaterial sceneMaterial(&sceneTechnique);

    const std::vector<Patch> scene{{40, 40, 200, 160, 0x333333}};
    const std::vector<Patch> overlays{{20, 30, 120, 100, 0x663300}, {100, 80, 260, 200, 0x006699}};
    ISceneContext* context = renderer->CreateSceneContext();
    for (int frame = 0; frame < 2; ++frame) {
        context->AddRenderContext(Item(sceneMaterial, 40, 40, 200, 160));
        context->AddRenderContext(Item(glowMaterial, 20, 30, 120, 100));
        context->AddRenderContext(Item(blendMaterial, 100, 80, 260, 200));
        Frame(*context);
        context->Clear();
        ReleaseItems();
    }
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted(scene, overlays), 0.0f), 0);
    EXPECT_TRUE(glow->GetSceneContext()->IsEmpty()) << "the container's scene is emptied once drawn";

    // Without items for the targets their stages switch off and the scene shows alone.
    context->AddRenderContext(Item(sceneMaterial, 40, 40, 200, 160));
    Frame(*context);
    Frame(*context);
    ReleaseItems();
    EXPECT_TRUE(renderer->GetPostProcessPipeline() != nullptr);
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted(scene), 0.0f), 0);
    context->Release();
}

// `render`/`MultiSample` 4 with `RedirectBackbuffer`: the scene is drawn into a four-sample redirect
// target, resolved and copied to the back buffer; a rectangle whose edges fall between pixel centres
// shows the coverage numpy estimates from the four-sample pattern, within one sample.
TEST_F(PipelineStartOptionsPixelsTest, AMultisampledRedirectAtStartShowsEdgeCoverageAsNumpyEstimatesIt) {
    StartWith("RedirectBackbuffer='True'", 4);
    PostProcessPipeline& chain = Load(Description(""));
    stand_in::SolidRectMethod method(*owner->GetDevice());
    stand_in::StandInTechnique white;
    stand_in::StandInMaterial material(&white);
    // Edges through pixel centres: half the samples of an edge pixel are covered where one sample a pixel
    // would cover all or none of it.
    const float left = 40.5f;
    const float top = 30.5f;
    const float right = 201.5f;
    const float bottom = 170.3f;
    ISceneContext* context = renderer->CreateSceneContext();
    for (int frame = 0; frame < 2; ++frame) {
        context->AddRenderContext(Item(material, left, top, right, bottom));
        Frame(*context);
        context->Clear();
        ReleaseItems();
    }
    context->Release();
    PipelineTargetN* redirect = chain.Targets().Find("Redirect");
    ASSERT_NE(redirect, nullptr);
    ASSERT_NE(redirect->multisampleTarget, nullptr) << "four samples on llvmpipe";

    const std::string out = zubo::testing::TempPath("pipeline_coverage.grey");
    char bounds[128];
    std::snprintf(bounds, sizeof bounds, " %g %g %g %g", left, top, right, bottom);
    const std::string command = std::string(ZUBO_PYTHON3) + " " ZUBO_PIPELINE_GL_FIXTURES "/msaa_coverage.py " + out +
                                " " + std::to_string(width) + " " + std::to_string(height) + bounds;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    const std::vector<uint8_t> grey((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    std::vector<uint8_t> expected;
    int partial = 0;
    for (uint8_t value : grey) {
        expected.insert(expected.end(), {value, value, value});
        partial += value != 0 && value != 255;
    }
    EXPECT_GT(partial, 600) << "every edge pixel is partly covered";
    // The half-covered pixels of the left edge.
    EXPECT_EQ(expected[(size_t(100) * width + 40) * 3], 128);
    // One sample of four is a step of 64 levels of 255.
    EXPECT_EQ(Differing(ReadBackBuffer(), expected, 64.0f), 0);
}

// A sample count the device cannot make leaves the redirect single-sampled, never a target that cannot
// be drawn into: the frame still shows the scene.
TEST_F(PipelineStartOptionsPixelsTest, ASampleCountTheDeviceCannotMakeFallsBackToOneSample) {
    zubo::testing::EngineWideLog log;
    StartWith("", 64);
    PostProcessPipeline& chain = Load(Description(""));
    stand_in::SolidRectMethod method(*owner->GetDevice());
    stand_in::StandInTechnique white;
    stand_in::StandInMaterial material(&white);
    ISceneContext* context = renderer->CreateSceneContext();
    for (int frame = 0; frame < 2; ++frame) {
        context->AddRenderContext(Item(material, 40, 30, 200, 170));
        Frame(*context);
        context->Clear();
        ReleaseItems();
    }
    context->Release();
    EXPECT_TRUE(chain.IsForcedRedirect());
    EXPECT_EQ(chain.Targets().Find("Redirect")->multisampleTarget, nullptr);
    EXPECT_TRUE(log.Contains("create redirect msaa target fail"));
    EXPECT_FALSE(log.Contains("Init FrameBufferObject failed"));
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted({{40, 30, 200, 170, 0xFFFFFF}}), 0.0f), 0);
}

// A rectangle of a shadow map in texels from the top left, right and bottom excluded, and its depth.
struct DepthPatch {
    int left, top, right, bottom;
    float depth;
};

// Shadow maps made as the renderer makes them, by lights of the pool that cast shadows, and the
// pipeline's "[ShadowMap]" source wired to their manager as the render module wires it.
class ShadowMapSourcePixelsTest : public PipelinePixelsTest {
protected:
    // Quality 0.
    static constexpr int kMapSize = 512;

    void SetUp() override {
        PipelinePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        shadowTextures = std::make_unique<TextureMgr>(TextureServices{owner->GetDevice()});
        shadows.SetServices({targets.get(), shadowTextures.get()});
        shadows.Start(true, false, false);
        ASSERT_TRUE(shadows.IsEnabled()) << "llvmpipe has depth textures";
        SetShadowMapMgr(&shadows);
        services->SetShadowMapSource([this] { return shadows.GetFirstEnabledDepthTexture(); });
    }
    void TearDown() override {
        // The stages' references to the depth textures go before the maps.
        if (pipeline) {
            pipeline->ReleaseTargets();
        }
        lights.clear();
        SetShadowMapMgr(nullptr);
        shadows.Shutdown();
        shadowTextures.reset();
        PipelinePixelsTest::TearDown();
    }

    // A direction light casting shadows; its map is made by the change to quality 0.
    DirLightShadowMap& CastingLight() {
        LightBase* light = LightPool::Instance().CreateLight(kDirectionLight);
        lights.emplace_back(light, [](LightBase* made) { made->Release(); });
        light->SetShadowActive(1);
        light->EnableShadow(true);
        light->SetShadowQuality(0);
        return *static_cast<DirLightShadowMap*>(light->GetShadowMap());
    }

    // Scissored depth clears into the map's target, the depths casters would leave.
    void PaintDepth(DirLightShadowMap& map, const std::vector<DepthPatch>& depths) {
        device::ZuboDevice& device = *owner->GetDevice();
        map.GetTarget()->Apply();
        device.ApplyRenderState(device::kRsScissorTest, 1);
        for (const DepthPatch& patch : depths) {
            device.SetScissorRect(math3d::_Rect<int>{patch.left, patch.top, patch.right, patch.bottom});
            device.Clear(device::kClearDepth, math3d::Color32(0xFFFFFFFFu), patch.depth, 0);
        }
        device.ApplyRenderState(device::kRsScissorTest, 0);
    }

    // Where the stage shows the patch and its depth as a grey byte; edges on multiples of 32 texels
    // fall on pixel edges.
    static Patch OnScreen(const DepthPatch& patch) {
        const auto grey = static_cast<uint32_t>(std::lround(patch.depth * 255.0f));
        return {patch.left * kWidth / kMapSize, patch.top * kHeight / kMapSize, patch.right * kWidth / kMapSize,
                patch.bottom * kHeight / kMapSize, grey * 0x010101u};
    }

    // A stage showing the shadow map.
    const std::string kShadowStage =
        "<Stage id='shadow'><Command command='DrawQuadVP' target='[StageOutput]' technique='shadow_depth.zfx'>"
        "<Textures><Texture source='[ShadowMap]' sampler='0'/></Textures></Command></Stage>";

    ITexture* BoundShadowMap(PostProcessPipeline& chain) const {
        return chain.FindStage("shadow")->GetPasses().front().record.inputs[0];
    }

    std::unique_ptr<TextureMgr> shadowTextures;
    ShadowMapMgr shadows;
    std::vector<std::unique_ptr<LightBase, void (*)(LightBase*)>> lights;
};

// The stage shows the depth of the first enabled map, each pixel from its nearest texel: the columns at
// the screen's sides show the map's border, which its render cleared to 1.0. With no map enabled the
// sampler stays empty, and that is no missing input.
TEST_F(ShadowMapSourcePixelsTest, AStageShowsTheDepthOfTheFirstEnabledShadowMap) {
    DirLightShadowMap& off = CastingLight();
    DirLightShadowMap& on = CastingLight();
    uint32_t mapWidth = 0;
    uint32_t mapHeight = 0;
    on.GetSize(&mapWidth, &mapHeight);
    ASSERT_EQ(mapWidth, uint32_t(kMapSize));
    ASSERT_EQ(mapHeight, uint32_t(kMapSize));
    shadows.RenderShadowMaps();
    off.SetEnable(false);
    PaintDepth(off, {{0, 0, kMapSize, kMapSize, 0.8f}});
    const std::vector<DepthPatch> depths{{64, 32, 256, 192, 0.2f}, {320, 256, 480, 448, 0.4f}};
    PaintDepth(on, {{1, 1, kMapSize - 1, kMapSize - 1, 0.6f}, depths[0], depths[1]});

    PostProcessPipeline& chain = Load(Description(kShadowStage));
    chain.EnableStage("shadow", true);
    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
    // The main step renders the maps again: with nothing cast since, it neither clears nor draws.
    Frame(scene);
    EXPECT_EQ(BoundShadowMap(chain), on.GetDepthTexture());
    std::vector<Patch> expected{{0, 0, kWidth, kHeight, 0xFFFFFF}, {1, 0, kWidth - 1, kHeight, 0x999999}};
    for (const DepthPatch& patch : depths) {
        expected.push_back(OnScreen(patch));
    }
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted(expected), 0.0f), 0);

    zubo::testing::EngineWideLog log;
    on.SetEnable(false);
    chain.EnableStage("shadow", false);
    chain.EnableStage("shadow", true);
    Frame(scene);
    EXPECT_EQ(BoundShadowMap(chain), nullptr);
    EXPECT_FALSE(log.Contains("not found"));
}

// Maps come, are made again and go while the chain stays set up, as when a scene with a sun casting
// shadows loads after the first frame or the sun's shadow quality changes: the stage follows them.
TEST_F(ShadowMapSourcePixelsTest, TheStageFollowsMapsMadeAgainAfterTheChainWasSetUp) {
    PostProcessPipeline& chain = Load(Description(kShadowStage));
    chain.EnableStage("shadow", true);
    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
    Frame(scene);
    EXPECT_EQ(BoundShadowMap(chain), nullptr);

    DirLightShadowMap& map = CastingLight();
    shadows.RenderShadowMaps();
    PaintDepth(map, {{0, 0, kMapSize, kMapSize, 0.2f}});
    Frame(scene);
    EXPECT_EQ(BoundShadowMap(chain), map.GetDepthTexture());
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted({{0, 0, kWidth, kHeight, 0x333333}}), 0.0f), 0);

    // Quality 1 makes the map's textures again, 1024 texels square.
    map.GetLight()->SetShadowQuality(1);
    shadows.RenderShadowMaps();
    PaintDepth(map, {{0, 0, 2 * kMapSize, 2 * kMapSize, 0.4f}});
    Frame(scene);
    EXPECT_EQ(BoundShadowMap(chain), map.GetDepthTexture());
    EXPECT_EQ(Differing(ReadBackBuffer(), Painted({{0, 0, kWidth, kHeight, 0x666666}}), 0.0f), 0);

    map.SetEnable(false);
    Frame(scene);
    EXPECT_EQ(BoundShadowMap(chain), nullptr);
}

// Keeps the frame the device presents: with the render thread the back buffer is only read there.
class PresentedFrame final : public device::ICaptureCallback {
public:
    void OnCapture(std::shared_ptr<image::Surface> surface) override {
        std::lock_guard<std::mutex> guard(lock);
        frame = std::move(surface);
    }
    // RGB rows from the top; the capture holds B, G, R, A.
    std::vector<uint8_t> Rgb() {
        std::lock_guard<std::mutex> guard(lock);
        if (!frame) {
            return {};
        }
        const uint8_t* bytes = frame->GetData()->GetData();
        std::vector<uint8_t> rgb(size_t(frame->GetWidth()) * frame->GetHeight() * 3);
        for (size_t pixel = 0; pixel * 3 < rgb.size(); ++pixel) {
            for (size_t c = 0; c < 3; ++c) {
                rgb[pixel * 3 + c] = bytes[pixel * 4 + 2 - c];
            }
        }
        return rgb;
    }

private:
    std::mutex lock;
    std::shared_ptr<image::Surface> frame;
};

// The same pipeline with the device's calls recorded on the main thread and replayed on the render
// thread, the frame read where it is presented.
class PipelineRenderThreadPixelsTest : public PipelinePixelsTest {
protected:
    PipelineRenderThreadPixelsTest() {
        settings.enableRenderThread = true;
        settings.coreCount = 8;
    }
    std::vector<uint8_t> Show(ISceneContext& scene) override { return Present(scene); }
    std::vector<uint8_t> Present(ISceneContext& scene) {
        device::FlushRenderCommands();
        auto presented = std::make_shared<PresentedFrame>();
        owner->GetDevice()->SetCaptureCallback(presented);
        Frame(scene);
        renderer->Present();
        device::FlushRenderCommands();
        owner->GetDevice()->SetCaptureCallback(nullptr);
        return presented->Rgb();
    }
};

TEST_F(PipelineRenderThreadPixelsTest, ThreeStagesComposeOnTheRenderThreadAsNumpyComposesThem) {
    PostProcessPipeline& chain = Load(Description(Stage("blur_a", "gaussian_blur.zfx") +
                                                  Stage("blur_b", "gaussian_blur.zfx") + Stage("copy", "copy.zfx")));
    SetBlurKernel();
    for (const char* id : {"blur_a", "blur_b", "copy"}) {
        chain.EnableStage(id, true);
    }
    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, patches}});
    EXPECT_EQ(Differing(Present(scene), Blurred(Painted(patches), 2), 1.0f), 0);
}

TEST_F(PipelineRenderThreadPixelsTest, AfterAWindowSizeChangeTheChainAndTheGlowBoxDrawOnTheRenderThread) {
    GlowChainAcrossAWindowSizeChange();
}

}  // namespace
}  // namespace zubo::render
