/*
 * Checks the texture shader by running its stages on real GL textures and comparing the texels
 * read back with expected bytes. Expected values come from a Python reference script for the broad
 * table and from literals for the hand-worked cases. The fixture owns a loader, a texture manager
 * and the textures it makes; requests run either at once on the test thread or as tasks on the
 * loader's worker, which has its own GL context. Set-up and tear-down order matters because the
 * device, manager and loader refer to each other. Rejected rectangles, parameters and targets are
 * checked through return values, task states and log lines.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/game/async_loader.h"
#include "engine/gl/gl_interface.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/texture/shader_data.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture_group/renderer_textures.h"
#include "engine/render/texture_group/texture_group_mgr.h"
#include "engine/render/texture/texture_shader.h"
#include "engine/render/texture/texture_shader_texels.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "tests/engine/gl/device/gl_device_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "texture_gl_support.h"

namespace zubo::render::texture_test {
namespace {

using Rect = ITextureShader::Rect;
using Texels = std::vector<uint32_t>;

constexpr int32_t kSide = 32;
constexpr int32_t kSmall = 8;

// Gives the texels in host memory order, so on a little-endian machine 0xFF643200 becomes the
// bytes 00 32 64 FF, blue first and alpha last.
std::string Bytes(const Texels& texels) {
    return std::string(reinterpret_cast<const char*>(texels.data()), texels.size() * 4);
}

// Runs one piece of work on the loader's worker as a task of its own.
class LoaderWork final : public common::AsyncData {
public:
    // The work is copied but the promise is held by reference, so the promise has to live until
    // Load has fulfilled it.
    LoaderWork(const std::function<void()>& work, std::promise<void>& done) : work(work), done(done) {}
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override {
        work();
        // Signalled after the work has returned, so whoever waits on the future sees its effects
        // finished.
        done.set_value();
        return 0;
    }
    // The task deletes itself, so it must be created with new and not be touched by the submitter
    // once it is queued.
    void Release() override { delete this; }

private:
    std::function<void()> work;
    std::promise<void>& done;
};

// Textures on the OpenGL device on llvmpipe, and the engine's loader with a context of its own on its worker.
class TextureShaderTest : public device::testing::GLDeviceTest {
protected:
    void SetUp() override {
        GLDeviceTest::SetUp();
        // The base set-up can skip or fail the test, for instance without ending this function.
        // Leaving here keeps the manager null, which is how TearDown knows there is nothing of its
        // own to undo.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The loader runs first because the runner installed next submits to it and blocks until
        // the worker has answered. The runner is in place before the loader context is
        // initialised, so that work meant for the worker's thread can reach it.
        loader.Start(nullptr);
        device::GLES2Device::SetLoaderThreadRunner([this](const std::function<void()>& work) { RunOnLoader(work); });
        device->InitLoaderContext();
        // The manager receives plain pointers to the device and the loader, so both must outlive
        // it.
        manager = std::make_unique<TextureMgr>(TextureServices{device.get(), nullptr, &loader, false});
    }
    void TearDown() override {
        if (manager != nullptr) {
            // The context switch has to happen on the worker's own thread, so it precedes Stop.
            // The runner captures this fixture and is removed before the loader it uses goes away.
            RunOnLoader([this] { device->SwitchThreadContext(0, 0); });
            device::GLES2Device::SetLoaderThreadRunner(nullptr);
            loader.Stop();
            // Textures go back before the manager that created them is destroyed, and the manager
            // goes before the base class tears the device down.
            for (ITexture* texture : textures) {
                texture->Release();
            }
            manager.reset();
        }
        GLDeviceTest::TearDown();
    }

    // Blocks the caller until the work has run on the worker. Calling it from the worker itself
    // would wait for a task that cannot start.
    void RunOnLoader(const std::function<void()>& work) {
        std::promise<void> done;
        std::future<void> ran = done.get_future();
        loader.Submit(new LoaderWork(work, done), 100);
        ran.wait();
    }

    // Creates a texture that the fixture releases in TearDown, so callers must not release it.
    // Texels are written for A8R8G8B8 alone; an empty list or another format leaves the contents
    // unset.
    ITexture* MakeTexture(int32_t width, int32_t height, const Texels& texels,
                          image::PixelFormat format = image::PixelFormat::A8R8G8B8) {
        ITexture* texture = manager->CreateEmptyTexture("shader", width, height, format, 0, 1, 0, 0);
        EXPECT_NE(texture, nullptr);
        textures.push_back(texture);
        if (format == image::PixelFormat::A8R8G8B8 && !texels.empty()) {
            void* data = nullptr;
            uint32_t pitch = 0;
            EXPECT_TRUE(texture->Lock(&data, &pitch, false, 0, 0, nullptr, 0));
            // Rows are copied one at a time because the locked pitch may be larger than the row:
            // 32 texels take 128 bytes, but the next row starts at whatever pitch Lock reported.
            for (int32_t row = 0; row < height; ++row) {
                std::memcpy(static_cast<uint8_t*>(data) + size_t(row) * pitch, texels.data() + size_t(row) * width,
                            size_t(width) * 4);
            }
            texture->Unlock(0, 0);
        }
        return texture;
    }
    ITexture* MakeUniform(int32_t side, uint32_t texel) { return MakeTexture(side, side, Texels(side * side, texel)); }

    // Queues the request, waits until the worker has run it, and answers its state.
    static int32_t RunRequest(common::AsyncData* task) {
        // Completes this context's pending GL commands, such as texture uploads, before the
        // worker's context uses the same textures.
        gl::GL.glFinish();
        auto* data = static_cast<ShaderData*>(task);
        EXPECT_TRUE(data->IsBusy());
        task->Start();
        // Polls until the progress falls to 0 or below, and gives up after 2000 waits of 5 ms,
        // about 10 seconds, so a stuck worker fails the busy check below instead of hanging the
        // test.
        for (int i = 0; i < 2000 && task->GetProgress() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(data->IsBusy());
        // The state is read before Release, after which the task must not be used.
        const int32_t state = task->GetState();
        task->Release();
        gl::GL.glFinish();
        return state;
    }

    game::AsyncLoader loader;
    // Declared after the loader and therefore destroyed before it, which suits the pointer the
    // manager holds.
    std::unique_ptr<TextureMgr> manager;
    std::vector<ITexture*> textures;
};

// The stage parameters of a table case.
struct StageInputs {
    // Either a small kind number from 0 to 7 or a full code made of operation, blend and alpha
    // rule bits; StageCode accepts both. The fields an operation does not use are ignored by
    // SetParams.
    uint32_t code;
    float colour[4];
    float hsl[3];
    float matrix[16];
};

// Sets just the parameters that the stage's operation takes, because a parameter of the wrong type
// or slot is logged as an error. The stage must have been added already.
void SetParams(TextureShader& shader, uint32_t stage, ITexture* source, const Rect& sourceRect,
               const StageInputs& inputs) {
    const uint32_t code = TextureShader::StageCode(inputs.code);
    const uint32_t operation = ShaderOperation(code);
    if (ShaderOperationReadsTexture(operation)) {
        shader.SetTextureParam(stage, 0, source, &sourceRect);
    }
    const auto& c = inputs.colour;
    // The plain colour operation reads no texture, so its colour sits in slot 0. The multiplying
    // one has its texture in slot 0 and the colour in slot 1, as do the HSL and matrix operations
    // with their values.
    if (operation == kShaderOpColor || operation == kShaderOpMulColor) {
        shader.SetColor4Param(stage, operation == kShaderOpColor ? 0 : 1, c[0], c[1], c[2], c[3]);
    } else if (operation == kShaderOpChangeHsl) {
        shader.SetHslParam(stage, 1, inputs.hsl[0], inputs.hsl[1], inputs.hsl[2]);
    } else if (operation == kShaderOpMulMatrix) {
        math3d::_Matrix4<float> matrix;
        std::copy(std::begin(inputs.matrix), std::end(inputs.matrix), matrix.Data());
        shader.SetMatrixParam(stage, 1, matrix);
    }
}

// Builds one table of stages, sends it with both pictures to the reference script in a single
// call, then shades each stage over the same base and compares whole targets. Texels outside the
// stage rectangle are compared too, so a stray write shows up.
TEST_F(TextureShaderTest, EveryOperationBlendAndAlphaRuleMatchesNumpyAndColorsys) {
    // A fixed seed keeps the pictures and parameters the same from run to run.
    std::mt19937 random(47);
    std::uniform_int_distribution<uint32_t> word;
    Texels base(kSide * kSide);
    Texels source(kSide * kSide);
    // Of the 1024 source texels, the 147 at multiples of 7 get alpha 0 and 80 further ones at
    // multiples of 11 get alpha 255, so both ends occur whatever the random words are.
    for (size_t i = 0; i < base.size(); ++i) {
        base[i] = word(random);
        // Transparent and opaque source texels for the mix's skip and its full weight.
        source[i] = i % 7 == 0 ? word(random) & 0x00FFFFFFu : i % 11 == 0 ? word(random) | 0xFF000000u : word(random);
    }
    std::vector<StageInputs> cases;
    // Colours reach below 0 and above 1, and matrix entries are signed, so results also have to be
    // clamped at both ends of a channel.
    std::uniform_real_distribution<float> colour(-0.2f, 1.3f);
    std::uniform_real_distribution<float> factor(0.0f, 1.5f);
    std::uniform_real_distribution<float> entry(-1.5f, 1.5f);
    // Fills in all the parameters whatever the code needs, so every row has the same length in the
    // reference input.
    const auto add = [&](uint32_t code) {
        StageInputs& inputs = cases.emplace_back(StageInputs{code, {}, {}, {}});
        for (float& value : inputs.colour)
            value = colour(random);
        inputs.hsl[0] = entry(random);
        inputs.hsl[1] = factor(random);
        inputs.hsl[2] = factor(random);
        for (float& value : inputs.matrix)
            value = entry(random);
    };
    // Each part of the code has its own hexadecimal digit, hence the steps 0x10, 0x100 and 0x1000.
    // The loops cover every combination as long as the constants of each part stay consecutive.
    for (uint32_t operation = kShaderOpZero; operation <= kShaderOpMulMatrix; operation += 0x10) {
        for (uint32_t blend = kShaderBlendNone; blend <= kShaderBlendMul; blend += 0x100) {
            for (uint32_t rule = kShaderAlphaNone; rule <= kShaderAlphaMax; rule += 0x1000) {
                add(operation | blend | rule);
            }
        }
    }
    // The short kind numbers go through the same comparison, which checks their translation into
    // full codes.
    for (uint32_t kind = 0; kind < 8; ++kind) {
        add(kind);
    }
    // Right and bottom are exclusive. Both rectangles are 20 by 18 texels, since a source of
    // another size would be refused, but their corners differ so that mixed-up offsets are
    // noticed.
    const Rect stageRect{4, 6, 24, 24};
    const Rect sourceRect{8, 2, 28, 20};
    // The script reads one flat list of floats: 11 header values, then 4096 bytes for each of the
    // two pictures, then 24 values per case (code, 4 colour, 3 HSL, 16 matrix). A change in this
    // order must be made in the script as well.
    std::vector<float> inputs{float(kSide),
                              float(kSide),
                              float(cases.size()),
                              float(stageRect.left),
                              float(stageRect.top),
                              float(stageRect.right),
                              float(stageRect.bottom),
                              float(sourceRect.left),
                              float(sourceRect.top),
                              float(sourceRect.right),
                              float(sourceRect.bottom)};
    for (const Texels* picture : {&base, &source}) {
        for (const char byte : Bytes(*picture)) {
            // Goes through uint8_t because char may be signed, which would turn 0xFF into -1
            // instead of 255.
            inputs.push_back(float(static_cast<uint8_t>(byte)));
        }
    }
    for (const StageInputs& stage : cases) {
        inputs.push_back(float(stage.code));
        inputs.insert(inputs.end(), std::begin(stage.colour), std::end(stage.colour));
        inputs.insert(inputs.end(), std::begin(stage.hsl), std::end(stage.hsl));
        inputs.insert(inputs.end(), std::begin(stage.matrix), std::end(stage.matrix));
    }
    const std::vector<float> expected = numpy::RunReference("texture_shader_reference.py", inputs);
    const size_t pictureBytes = size_t(kSide) * kSide * 4;
    // Expects a full picture of 4096 values per case. Stopping here keeps the slices taken below
    // within the vector.
    ASSERT_EQ(expected.size(), cases.size() * pictureBytes);

    ITexture* baseTexture = MakeTexture(kSide, kSide, base);
    ITexture* sourceTexture = MakeTexture(kSide, kSide, source);
    ITexture* target = MakeTexture(kSide, kSide, {});
    TextureShader shader(*manager);
    shader.SetTarget(target);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Clearing the stages keeps the target, so it is set once before the loop.
        shader.ClearStages();
        // The copy of the base covers the whole target and wipes out the previous case's result.
        ASSERT_TRUE(shader.AddStage(1, Rect{0, 0, kSide, kSide}));
        shader.SetTextureParam(0, 0, baseTexture, nullptr);
        ASSERT_TRUE(shader.AddStage(cases[i].code, stageRect));
        SetParams(shader, 1, sourceTexture, sourceRect, cases[i]);
        shader.Shade(false, nullptr);
        std::string reference(pictureBytes, '\0');
        std::transform(expected.begin() + i * pictureBytes, expected.begin() + (i + 1) * pictureBytes,
                       reference.begin(), [](float value) { return static_cast<char>(static_cast<uint8_t>(value)); });
        // colorsys works in doubles; the shader in 15-bit fixed point.
        const int step = ShaderOperation(TextureShader::StageCode(cases[i].code)) == kShaderOpChangeHsl ? 1 : 0;
        EXPECT_TRUE(WithinSteps(DriverTexels(*target), reference, step)) << "code 0x" << std::hex << cases[i].code;
    }
}

// The texel every stage-1 case leaves when stage 0 copies a uniform base and stage 1 covers the whole target.
struct UniformCase {
    const char* name;
    uint32_t base;
    uint32_t source;
    StageInputs stage;
    uint32_t expected;
};

// Worked by hand with an opaque base. In the first row alpha 0x80 takes red 200 to 100 (0x64) and
// green 100 to 50 (0x32). In the last, red 0x80 times 0.5 is 0x40, while green 0xFF times 2 stays
// at 0xFF. Rows whose operation reads no texture leave the source at 0.
const UniformCase kUniformCases[] = {
    // Half of the source colour goes into black.
    {"half-transparent lerp", 0xFF000000u, 0x80C86400u, {3, {}, {}, {}}, 0xFF643200u},
    {"saturating red", 0xFF6496C8u, 0, {4, {1, 0, 0, 1}, {}, {}}, 0xFFFF96C8u},
    {"half-turn of hue", 0xFF000000u, 0xFFFF0000u, {6, {}, {0.5f, 1, 1}, {}}, 0xFF00FFFFu},
    // A negative product saturates at 0 instead of wrapping to its low eight bits.
    {"negative matrix channel",
     0xFF000000u,
     0xFF0A141Eu,
     {7, {}, {}, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
     0xFF000000u},
    // A colour that is not a number adds nothing.
    {"not-a-number colour",
     0xFF102030u,
     0,
     {4, {std::numeric_limits<float>::quiet_NaN(), 0, 2, 1}, {}, {}},
     0xFF1020FFu},
    {"multiplied colour", 0xFF000000u, 0xFF80FF40u, {5, {0.5f, 2, 1, 1}, {}, {}}, 0xFF40FF40u},
};

// Returns void because the ASSERT macros require it. The target should be set beforehand so that
// the rectangles are checked on being added.
void AddUniformStages(TextureShader& shader, ITexture* base, ITexture* source, const StageInputs& stage) {
    ASSERT_TRUE(shader.AddStage(1, Rect{0, 0, kSmall, kSmall}));
    shader.SetTextureParam(0, 0, base, nullptr);
    ASSERT_TRUE(shader.AddStage(stage.code, Rect{0, 0, kSmall, kSmall}));
    SetParams(shader, 1, source, Rect{0, 0, kSmall, kSmall}, stage);
}

// Runs each case through both paths and expects identical texels, so the immediate and the queued
// shading cannot drift apart.
TEST_F(TextureShaderTest, UniformCasesAtOnceAndOnTheLoaderWorker) {
    for (const bool onWorker : {false, true}) {
        for (const UniformCase& test : kUniformCases) {
            ITexture* target = MakeTexture(kSmall, kSmall, {});
            TextureShader shader(*manager);
            shader.SetTarget(target);
            AddUniformStages(shader, MakeUniform(kSmall, test.base), MakeUniform(kSmall, test.source), test.stage);
            if (onWorker) {
                common::AsyncData* task = nullptr;
                // With true, Shade hands out a task and leaves starting it to the caller;
                // RunRequest does that and also releases it.
                shader.Shade(true, &task);
                ASSERT_NE(task, nullptr);
                // The shader starts afresh: no stages, no target.
                EXPECT_EQ(shader.GetStageCount(), 0u);
                // Accepted because without a target there are no bounds to check against. It is
                // added before the task runs, so the result below also shows that the queued
                // request is independent of the shader's new stages.
                EXPECT_TRUE(shader.AddStage(0, Rect{0, 0, 1000, 1000}));
                EXPECT_EQ(RunRequest(task), common::AsyncData::kLoaded) << test.name;
            } else {
                shader.Shade(false, nullptr);
            }
            EXPECT_EQ(DriverTexels(*target), Bytes(Texels(kSmall * kSmall, test.expected)))
                << test.name << (onWorker ? " on the worker" : " at once");
        }
    }
    EXPECT_TRUE(LogContains("End Load [Shading texture for avatar] (code 0)"));
}

// A bad rectangle is refused by AddStage if the target is known, and otherwise logged and skipped
// at shading time while the remaining stages still run.
TEST_F(TextureShaderTest, RectanglesAreCheckedWhenAddedAndWhenRun) {
    ITexture* target = MakeTexture(kSmall, kSmall, {});
    ITexture* base = MakeUniform(kSmall, 0xFF102030u);
    ITexture* red = MakeUniform(kSmall, 0xFFFF0000u);
    ITexture* large = MakeUniform(64, 0xFF00FF00u);
    TextureShader shader(*manager);
    // Added before the target was set: checked when the stages run.
    ASSERT_TRUE(shader.AddStage(2, Rect{4, 0, 12, 8}));
    shader.SetTextureParam(0, 0, red, nullptr);
    shader.SetTarget(target);
    // Too wide by one texel, a negative left edge, and left beyond right. Refused stages take no
    // index, so the next accepted one is stage 1.
    EXPECT_FALSE(shader.AddStage(2, Rect{0, 0, kSmall + 1, kSmall}));
    EXPECT_FALSE(shader.AddStage(2, Rect{-1, 0, 4, 4}));
    EXPECT_FALSE(shader.AddStage(2, Rect{5, 0, 4, 4}));
    ASSERT_TRUE(shader.AddStage(1, Rect{0, 0, kSmall, kSmall}));
    shader.SetTextureParam(1, 0, base, nullptr);
    // A 64 x 64 source over 32 x 32 texels, and a source rectangle beyond its texture.
    ASSERT_TRUE(shader.AddStage(2, Rect{0, 0, 4, 4}));
    // Without a source rectangle the whole 64 by 64 texture is meant, which does not match the 4
    // by 4 stage.
    shader.SetTextureParam(2, 0, large, nullptr);
    ASSERT_TRUE(shader.AddStage(2, Rect{0, 0, 4, 4}));
    const Rect beyond{6, 6, 10, 10};
    // The sizes agree at 4 by 4, so this stage fails purely because 10 lies beyond the texture's
    // edge at 8.
    shader.SetTextureParam(3, 0, red, &beyond);
    // An empty rectangle takes the source's size from its corner: inside from (0, 0), outside from (4, 4).
    ASSERT_TRUE(shader.AddStage(2, Rect{4, 4, 4, 4}));
    // The 8 by 8 source placed at (4, 4) would end at (12, 12), outside the target.
    shader.SetTextureParam(4, 0, red, nullptr);
    const Rect corner{0, 0, 2, 2};
    ASSERT_TRUE(shader.AddStage(2, Rect{0, 0, 0, 0}));
    // Here the size comes from the source rectangle, which makes the stage (0, 0, 2, 2).
    shader.SetTextureParam(5, 0, red, &corner);
    shader.Shade(false, nullptr);

    Texels expected(kSmall * kSmall, 0xFF102030u);
    // Stage 5 is the one red stage that survives. Its 2 by 2 corner covers indices 0, 1, 8 and 9
    // in rows of 8.
    expected[0] = expected[1] = expected[kSmall] = expected[kSmall + 1] = 0xFFFF0000u;
    EXPECT_EQ(DriverTexels(*target), Bytes(expected));
    EXPECT_TRUE(LogContains("TextureShader: stage 0 rect (4, 0, 12, 8) outside target (8*8)"));
    EXPECT_TRUE(
        LogContains("TextureShader: Texture [" + std::string(large->GetName()) + "] size (64*64) not match (4*4)"));
    EXPECT_TRUE(LogContains("TextureShader: stage 3 source rect (6, 6, 10, 10) outside texture [" +
                            std::string(red->GetName()) + "] (8*8)"));
    EXPECT_TRUE(LogContains("TextureShader: stage 4 rect (4, 4, 12, 12) outside target (8*8)"));
}

TEST_F(TextureShaderTest, TheRendererServicesMakeAndDeleteAShaderOfTheManager) {
    ITexture* target = MakeTexture(kSmall, kSmall, {});
    ITexture* red = MakeUniform(kSmall, 0xFFFF0000u);
    TextureGroupMgr groups(*manager);
    // The services fetch both managers through callbacks that return references, so the group
    // manager is declared first and outlives them.
    RendererTextures services([this]() -> TextureMgr& { return *manager; },
                              [&groups]() -> TextureGroupMgr& { return groups; });
    ITextureShader* shader = services.CreateTextureShader();
    ASSERT_NE(shader, nullptr);
    shader->SetTarget(target);
    ASSERT_TRUE(shader->AddStage(1, Rect{0, 0, kSmall, kSmall}));
    shader->SetTextureParam(0, 0, red, nullptr);
    shader->Shade(false, nullptr);
    // The shader is given back through the services that made it, not deleted here. The target
    // belongs to the fixture and can still be read afterwards.
    services.ReleaseTextureShader(shader);
    EXPECT_EQ(DriverTexels(*target), Bytes(Texels(kSmall * kSmall, 0xFFFF0000u)));
}

TEST_F(TextureShaderTest, AnotherTargetFormatReceivesTheResultConvertedOrTheRequestFails) {
    // Red first in memory: the converter swaps the channels.
    ITexture* swapped = MakeTexture(kSmall, kSmall, {}, image::PixelFormat::A8B8G8R8);
    // Nothing narrows 32-bit texels to 16: the request fails rather than report a target it did not write.
    ITexture* narrow = MakeTexture(kSmall, kSmall, {}, image::PixelFormat::R5G6B5);
    ITexture* source = MakeUniform(kSmall, 0x80C86432u);
    // The texture was created without texels, so its contents are recorded now and compared with
    // themselves after the failed request.
    const std::string narrowBefore = DriverTexels(*narrow);
    // The cast gives the null entry the same type as the others, which the braced list needs for
    // deduction.
    for (ITexture* target : {swapped, narrow, static_cast<ITexture*>(nullptr)}) {
        TextureShader shader(*manager);
        shader.SetTarget(target);
        ASSERT_TRUE(shader.AddStage(1, Rect{0, 0, kSmall, kSmall}));
        shader.SetTextureParam(0, 0, source, nullptr);
        common::AsyncData* task = nullptr;
        shader.Shade(true, &task);
        // Even a null or unsuitable target yields a task; the failure appears as its final state
        // once it has run.
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(RunRequest(task), target == swapped ? common::AsyncData::kLoaded : common::AsyncData::kFailed);
    }
    EXPECT_EQ(DriverTexels(*swapped), Bytes(Texels(kSmall * kSmall, 0x80C86432u)));
    EXPECT_EQ(DriverTexels(*narrow), narrowBefore);
    EXPECT_TRUE(LogContains("] format (" + std::to_string(image::FindPixelFormatValue(image::PixelFormat::R5G6B5)) +
                            ") cannot take the result"));
    EXPECT_TRUE(LogContains("Target texture is NULL"));
}

// Nothing is shaded here: the setters themselves check the stage index, the slot and the parameter
// type.
TEST_F(TextureShaderTest, MisaddressedParametersAreLoggedAndIgnored) {
    TextureShader shader(*manager);
    // Stage 0 takes a colour in slot 0 and stage 1 is a custom one. With two stages the valid
    // indices are 0 and 1, so index 2 in the table is the first one out of range.
    ASSERT_TRUE(shader.AddStage(4, Rect{}));
    ASSERT_TRUE(shader.AddStage(kShaderCustom, Rect{}));
    const struct {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {[&] { shader.SetColorParam(2, 0, 0xFFFFFFFFu); }, "stage index 2 error"},
        {[&] { shader.SetTextureParam(0, 0, nullptr, nullptr); }, "stage 0 param 0 require a Texture"},
        {[&] { shader.SetColor4Param(0, 1, 1, 1, 1, 1); }, "stage 0 param 1 require a Color"},
        {[&] { shader.SetFloatParam(0, 0, 1.0f); }, "stage 0 param 0 require a Float"},
        {[&] { shader.SetMatrixParam(1, 0, math3d::_Matrix4<float>()); }, "stage 1 param 0 require a Matrix"},
        {[&] { shader.SetHslParam(0, 2, 1, 1, 1); }, "stage 0 param 2 require a HSL Vector"},
    };
    for (const auto& test : cases) {
        test.call();
        EXPECT_TRUE(LogContains(test.line)) << test.line;
    }
    // The matching call comes last and must log nothing. The check searches the log for a line
    // that none of the table's calls produce, so a new row must not produce it either.
    shader.SetColorParam(0, 0, 0x80FF0000u);
    EXPECT_FALSE(LogContains("stage 0 param 0 require a Color"));
}

}  // namespace
}  // namespace zubo::render::texture_test
