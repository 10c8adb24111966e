// Stage quads on llvmpipe: the pipeline's quad drawer hands the stage input to sampler 0 through the
// draw item's texture set, and an effect of ours samples it there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>
#include <set>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/material/effect_param_table_builder.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/material/render_effect.h"
#include "engine/math3d/color.h"
#include "engine/render/pipeline/effect_quad_drawer.h"
#include "engine/render/pipeline/stage_parameters.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/null_texture.h"
#include "tests/support/temp_path.h"
#include "tests/support/command_output.h"

namespace zubo::render {
namespace {

using namespace gl;

// A stage input: a device texture under the engine's texture interface.
class StageInput final : public zubo::testing::NullTexture {
public:
    // Holds its own reference, so the texture stays alive as long as the wrapper does, while
    // GetDeviceTexture lends out a plain pointer without passing on ownership.
    explicit StageInput(RefPtr<device::DeviceTexture> texture) : texture(std::move(texture)) {}
    device::DeviceTexture* GetDeviceTexture() override { return texture.Get(); }

private:
    RefPtr<device::DeviceTexture> texture;
};

// Fixture for the stage tests: Picture makes an input with known pixels, LoadTechnique readies an
// effect, SetParam fills in its constants, and DrawStage runs one stage and reads back the result.
// Stages draw into whichever target is bound, so a test chains them by switching targets between
// calls.
class StagePixelsTest : public material_test::MaterialDrawTest {
protected:
    std::string EffectFolder() const override { return ZUBO_PIPELINE_GL_FIXTURES; }
    Attributes EffectAttributes() const override { return PositionColourTexCoord("texcoord"); }
    void SetUpScene() override {
        drawHost->glDepth = true;
        // The view gets the same size as every texture the tests make, so one texel of a stage's
        // input lies under one pixel of its output.
        drawHost->view.screenWidth = kWidth;
        drawHost->view.screenHeight = kHeight;
        InstallRenderMethods();
    }
    void TearDownScene() override {
        // Techniques go before the compiled effects they were loaded with.
        techniques.clear();
        effects.clear();
    }

    // Returns null when the effect can't be created or the technique fails to load. Otherwise the
    // technique belongs to the fixture and stays valid until TearDownScene. Each call that gets
    // past compilation also appends to `effects`, so effects.back() is the effect of the latest
    // load only.
    EffectTechnique* LoadTechnique(const char* file) {
        ShaderMacro* macros = ShaderMacro::Create();
        Effect* loaded = host->effects.CreateObj(file, macros, "");
        if (loaded == nullptr) {
            macros->Release();
            return nullptr;
        }
        // The shared pointer is taken before the loaded object is released, which keeps the
        // compiled effect alive on its own.
        std::shared_ptr<fx::Effect> compiled = loaded->GetFxEffect();
        loaded->Release();
        effects.push_back(compiled);
        ParamTable* table = EffectParamTableBuilder().Build(*compiled);
        auto* effect = new Effect(host->effects, compiled->GetSourcePath(), 0, 0);
        // The table and the source path are read from the compiled effect above, because this call
        // moves the local pointer away. The copy in `effects` still refers to the same object, so
        // values written there by SetParam are the ones this effect draws with.
        effect->SetLoaded(std::move(compiled), table);
        effect->SetRefCount(1);
        host->effects.next = effect;
        auto made = std::make_unique<EffectTechnique>(*host);
        // Zero means success here. The macros are needed until this call is done, and are released
        // on both outcomes.
        const bool ok = made->Load(file, "TShader", macros, "") == 0;
        macros->Release();
        if (!ok) {
            return nullptr;
        }
        // The material's release is not the last.
        made->AddRef();
        // The vector may move its unique_ptrs when it grows, but the techniques themselves don't
        // move, so pointers from earlier calls survive later loads.
        return techniques.emplace_back(std::move(made)).get();
    }

    struct Rectangle {
        float left, top, right, bottom, r, g, b;
    };
    // A texture of the window's size with the rectangles drawn over the background; its pixels, rows
    // from the bottom, in pixels.
    RefPtr<device::DeviceTexture> Picture(uint32_t background, const std::vector<Rectangle>& rectangles,
                                          std::vector<uint8_t>& pixels) {
        // The rectangles are given in pixels with y running down from the top, whereas the pixels
        // read back run up from the bottom row.
        RefPtr<device::DeviceTexture> texture = ColourTexture(kWidth, kHeight);
        RefPtr<device::DeviceRenderTarget> target = Target({SurfaceOf(texture.Get())});
        Device().SetRenderTarget(target.Get());
        Device().ApplyRenderState(device::kRsCullMode, 0);
        Device().Clear(device::kClearColor, math3d::Color32(background), 1.0f, 0);
        for (const Rectangle& rectangle : rectangles) {
            TintPipeline(rectangle.r, rectangle.g, rectangle.b);
            DrawQuad(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
        }
        // Read while the texture's target is still bound; after the next line the same call would
        // read the back buffer.
        pixels = ReadTarget();
        Device().SetRenderTarget(nullptr);
        return texture;
    }

    // The whole of the bound target, rows from the bottom.
    std::vector<uint8_t> ReadTarget() {
        std::vector<uint8_t> rgba(kWidth * kHeight * 4);
        // Rows are packed without padding, so pixel (x, row) starts at byte (row * kWidth + x) *
        // 4, as the tests assume.
        GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GL.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // The bound target of one stage quad drawn with the technique and the input in sampler 0.
    std::vector<uint8_t> DrawStage(EffectTechnique& technique, device::DeviceTexture* input) {
        StageInput stageInput(RefPtr<device::DeviceTexture>{input});
        material_test::ParamMaterial material(&technique);
        const std::vector<QuadVertex> vertices = FullQuad();
        QuadDraw draw;
        draw.material = &material;
        draw.textures[0] = &stageInput;
        draw.layout = kClipSpaceQuadLayout;
        draw.vertices = &vertices;
        draw.generation = 1;
        // Clearing first keeps results of an earlier stage on the same target out of the pixels
        // read back.
        Clear();
        EffectQuadDrawer(Device()).Draw(draw);
        return ReadTarget();
    }

    // Writes the values into the effect's parameter of that name.
    static void SetParam(fx::Effect& effect, const char* name, const std::vector<float>& values) {
        uint32_t size = 0;
        void* value = effect.GetParamValue(effect.FindParam(common::HashString(name)), &size);
        ASSERT_NE(value, nullptr);
        ASSERT_EQ(size, values.size() * sizeof(float));
        std::memcpy(value, values.data(), size);
    }

    // A clip-space stage quad over the target; v runs up on a texture whose origin is at the bottom.
    static std::vector<QuadVertex> FullQuad() {
        // With input and target of equal size, each pixel centre falls on a texel centre: column 0
        // samples u = 0.5 / width, the middle of texel 0. That is why an exact copy can be
        // demanded.
        return {{-1, 1, 0, 1, 0xFFFFFFFF, 0, 1},
                {1, 1, 0, 1, 0xFFFFFFFF, 1, 1},
                {1, -1, 0, 1, 0xFFFFFFFF, 1, 0},
                {-1, -1, 0, 1, 0xFFFFFFFF, 0, 0}};
    }

    std::vector<std::unique_ptr<EffectTechnique>> techniques;
    // The compiled effects, for values no material sets.
    std::vector<std::shared_ptr<fx::Effect>> effects;
};

TEST_F(StagePixelsTest, ACopyStageReproducesItsInputExactly) {
    std::vector<uint8_t> input;
    // The first two rectangles overlap at x 150 to 200, y 40 to 90. One simply covers the other
    // there, so the overlap adds no fifth colour to the count at the end.
    RefPtr<device::DeviceTexture> texture = Picture(0xFF102030,
                                                    {{10, 12, 200, 90, 0.8f, 0.2f, 0.4f},
                                                     {150, 40, 400, 300, 0.1f, 0.9f, 0.3f},
                                                     {0, 250, 90, kHeight, 0.55f, 0.45f, 0.95f}},
                                                    input);
    // A texture made later holds the unit unless the draw binds the input.
    std::vector<uint8_t> other;
    RefPtr<device::DeviceTexture> decoy = Picture(0xFF808080, {{300, 300, 700, 700, 0.2f, 0.2f, 0.8f}}, other);

    EffectTechnique* copy = LoadTechnique("copy.zfx");
    ASSERT_NE(copy, nullptr);
    const std::vector<uint8_t> output = DrawStage(*copy, texture.Get());
    int differing = 0;
    for (size_t pixel = 0; pixel < output.size() / 4; ++pixel) {
        // Alpha is left out of the comparison.
        for (size_t channel = 0; channel < 3; ++channel) {
            if (output[pixel * 4 + channel] != input[pixel * 4 + channel]) {
                if (++differing <= 5) {
                    ADD_FAILURE() << "pixel " << pixel % kWidth << ", " << pixel / kWidth << " channel " << channel
                                  << ": " << int(output[pixel * 4 + channel]) << " not "
                                  << int(input[pixel * 4 + channel]);
                }
                // Leaving at the first wrong channel makes the count one of pixels, not channels;
                // only the first five are printed, so a wholly wrong image doesn't flood the log.
                break;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // Guards against an empty pass: a blank input copied to a blank output would also match. Bytes
    // 16, 32, 48 pack to 0x102030.
    std::set<uint32_t> colours;
    for (size_t pixel = 0; pixel < input.size() / 4; ++pixel) {
        colours.insert(uint32_t{input[pixel * 4]} << 16 | uint32_t{input[pixel * 4 + 1]} << 8 | input[pixel * 4 + 2]);
    }
    EXPECT_EQ(colours.size(), 4u) << "the background and three rectangles";
}

TEST_F(StagePixelsTest, TheBlurStagesKernelTurnsAnImpulseIntoTheNormalDensity) {
    constexpr int kX = 500;
    constexpr int kY = 300;
    std::vector<uint8_t> input;
    RefPtr<device::DeviceTexture> impulse = Picture(0xFF000000, {{kX, kY, kX + 1, kY + 1, 1, 1, 1}}, input);
    EffectTechnique* blur = LoadTechnique("gaussian_blur.zfx");
    ASSERT_NE(blur, nullptr);
    // The stage's own kernel: 13 (offset / width, 0, weight, 0).
    const std::vector<float> kernel = stage_params::DefaultBlurKernel(static_cast<float>(kWidth));
    // The effect just loaded is the last in the list, so this has to come before any other
    // LoadTechnique.
    SetParam(*effects.back(), "PixelKernelWeight", kernel);
    const std::vector<uint8_t> output = DrawStage(*blur, impulse.Get());

    // scipy.stats.norm at the offsets -6 to 6, standard deviation 2.
    const std::string command = std::string(ZUBO_PYTHON3) + " " ZUBO_PIPELINE_GL_FIXTURES "/normal_weights.py 2 -6 6";
    std::istringstream printed(zubo::testing::CommandOutput(command));
    std::vector<double> weights(13);
    for (double& weight : weights) {
        // Fails if the script printed fewer than 13 numbers, for instance because it didn't run.
        ASSERT_TRUE(printed >> weight);
    }
    // The impulse's y counts from the top and the read rows from the bottom, so y = 300 becomes
    // row kHeight - 301.
    const int row = kHeight - 1 - kY;
    // Two columns past the kernel on each side are checked too, where nothing may arrive.
    for (int x = kX - 8; x <= kX + 8; ++x) {
        const int offset = x - kX;
        // Offset -6 takes weights[0] and offset 0 takes weights[6]. The density at 0 is about
        // 0.1995, giving 50.9 of 255; at 6 it is about 0.0022, giving 0.57. The tolerance of one
        // level covers rounding to 8 bits.
        const double expected = std::abs(offset) <= 6 ? 255.0 * weights[offset + 6] : 0.0;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(output[(row * kWidth + x) * 4 + channel], expected, 1.0) << "offset " << offset;
        }
        // The rows beside the impulse's row stay black.
        EXPECT_EQ(output[((row + 1) * kWidth + x) * 4], 0) << "offset " << offset;
    }
}

TEST_F(StagePixelsTest, ThreeStagesComposeAsNumpyComposesThem) {
    std::vector<uint8_t> input;
    RefPtr<device::DeviceTexture> scene = Picture(0xFF000000,
                                                  {{40, 30, 300, 200, 0.8f, 0.2f, 0.4f},
                                                   {250, 100, 260, 500, 1.0f, 1.0f, 1.0f},
                                                   {600, 400, 603, 700, 0.1f, 0.9f, 0.6f}},
                                                  input);
    EffectTechnique* blur = LoadTechnique("gaussian_blur.zfx");
    ASSERT_NE(blur, nullptr);
    const std::vector<float> kernel = stage_params::DefaultBlurKernel(static_cast<float>(kWidth));
    // Set before the copy effect is loaded, since that load becomes the new effects.back().
    SetParam(*effects.back(), "PixelKernelWeight", kernel);
    EffectTechnique* copy = LoadTechnique("copy.zfx");
    ASSERT_NE(copy, nullptr);
    // Two blur passes through the ping-pong textures, then the copy into the back buffer.
    RefPtr<device::DeviceTexture> ping = ColourTexture(kWidth, kHeight);
    RefPtr<device::DeviceTexture> pong = ColourTexture(kWidth, kHeight);
    RefPtr<device::DeviceRenderTarget> pingTarget = Target({SurfaceOf(ping.Get())});
    RefPtr<device::DeviceRenderTarget> pongTarget = Target({SurfaceOf(pong.Get())});
    // The scene is blurred into pong, pong into ping, and ping is copied out, so no stage samples
    // the texture it draws into. Both passes use the same horizontal kernel, so light spreads up
    // to 12 pixels sideways.
    Device().SetRenderTarget(pongTarget.Get());
    DrawStage(*blur, scene.Get());
    Device().SetRenderTarget(pingTarget.Get());
    DrawStage(*blur, pong.Get());
    Device().SetRenderTarget(nullptr);
    const std::vector<uint8_t> output = DrawStage(*copy, ping.Get());

    const std::string source = zubo::testing::TempPath("stage_input.rgba");
    const std::string expected = zubo::testing::TempPath("stage_expected.f32");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the script opens it.
    std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), input.size());
    const std::string command = std::string(ZUBO_PYTHON3) + " " ZUBO_PIPELINE_GL_FIXTURES "/compose_stages.py " +
                                source + " " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " " + expected;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Three floats per pixel against the output's four bytes, hence the different strides below.
    // The values start at zero, so a short file shows up as black pixels that differ.
    std::vector<float> reference(size_t{kWidth} * kHeight * 3);
    std::ifstream(expected, std::ios::binary)
        .read(reinterpret_cast<char*>(reference.data()), static_cast<std::streamsize>(reference.size() * 4));
    int differing = 0;
    int lit = 0;
    for (size_t pixel = 0; pixel < size_t{kWidth} * kHeight; ++pixel) {
        // Counts reference pixels with some red, to prove the comparison isn't black against
        // black. The first rectangle alone covers 260 * 170 = 44200 pixels, above the 40000
        // required below.
        lit += reference[pixel * 3] > 0.0f ? 1 : 0;
        for (size_t channel = 0; channel < 3; ++channel) {
            const float want = reference[pixel * 3 + channel];
            // One level of slack per channel, as each stage stores its result rounded to 8 bits.
            if (std::abs(output[pixel * 4 + channel] - want) > 1.0f) {
                if (++differing <= 5) {
                    ADD_FAILURE() << "pixel " << pixel % kWidth << ", " << pixel / kWidth << " channel " << channel
                                  << ": " << int(output[pixel * 4 + channel]) << " not " << want;
                }
                break;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 40000);
    std::remove(source.c_str());
    std::remove(expected.c_str());
}

}  // namespace
}  // namespace zubo::render
