#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/device/i_swap_chain.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/device/render_states.h"
#include "engine/render/thread/render_thread.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_operation_pool.h"
#include "engine/render/render_operations.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/stereo_renderer.h"
#include "engine/device/device_buffers.h"
#include "engine/device/device_texture.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/param.h"
#include "engine/fx/shader_source.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "engine/zbimage/surface.h"
#include "tests/support/surface_rgb.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/null_texture.h"
#include "tests/support/null_scene_context.h"

namespace zubo::render {
namespace {

using zubo::testing::Rgb;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr uint32_t kBackground = 0x336699;
constexpr uint32_t kPatch = 0x20C040;

// Keeps every presented frame it is handed.
class KeptFrames : public device::ICaptureCallback {
public:
    void OnCapture(std::shared_ptr<image::Surface> surface) override {
        std::lock_guard<std::mutex> guard(lock);
        frames.push_back(std::move(surface));
    }
    std::vector<std::shared_ptr<image::Surface>> Frames() {
        std::lock_guard<std::mutex> guard(lock);
        return frames;
    }

private:
    std::mutex lock;
    std::vector<std::shared_ptr<image::Surface>> frames;
};

// A scene with queues that hold nothing visible: the step runs, its operations draw.
class QuietScene : public zubo::testing::NullSceneContext {
public:
    bool IsEmpty() override { return false; }
    void AddRenderContext(RenderContext*) override {}
    void PrepareQueues() override {}
    bool QueueHasItems(uint32_t) override { return false; }
    void DrawQueue(uint32_t) override {}
    const math3d::Color32* GetBackgroundColor() override { return nullptr; }
    void SetCamera(ICameraBase*) override {}
    ICameraBase* GetCamera() override { return nullptr; }
};

class NoCustomDrawing : public ICustomStep {
public:
    void Render() override {}
};

RenderMode Mode(int width, int height) {
    RenderMode mode;
    mode.width = width;
    mode.height = height;
    mode.colorDepth = 32;
    return mode;
}

// numpy's image of a background with rectangles "left,top,right,bottom,RRGGBB" painted over it.
std::vector<uint8_t> NumpyFrame(int width, int height, uint32_t background, const std::vector<std::string>& rects) {
    // A file of the process's own: window tests run side by side.
    const std::string out = ::testing::TempDir() + "renderer_frame_reference-" + std::to_string(getpid()) + ".rgb";
    char color[16];
    std::snprintf(color, sizeof(color), "%06X", background);
    std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_RENDER_FIXTURES "/frame_reference.py " + out + " " +
                          std::to_string(width) + " " + std::to_string(height) + " " + color;
    for (const std::string& rect : rects) {
        command += " " + rect;
    }
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> frame;
    {
        std::ifstream file(out, std::ios::binary);
        frame.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::remove(out.c_str());
    return frame;
}

// The renderer on the real OpenGL device of a window under the X display, render thread off or on.
class RendererPixels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight, "renderer-pixels");
        DeviceOwnerSettings settings;
        settings.enableRenderThread = GetParam();
        settings.coreCount = 8;
        owner = std::make_unique<D3DDevice>(settings, std::make_unique<DeviceBackEnds>());
        ASSERT_EQ(owner->UsesRenderThread(), GetParam());
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = MakeRenderer();
        ASSERT_TRUE(renderer->Init(reinterpret_cast<void*>(window->handle()), Mode(kWidth, kHeight)));
        ASSERT_EQ(owner->GetDeviceType(), IRenderer::kDeviceGL);
        targets->GetTarget(kBackBufferTargetId)->SetClearColor(math3d::Color32(0xFF000000u | kBackground));
    }

    virtual std::unique_ptr<Renderer> MakeRenderer() { return std::make_unique<Renderer>(*owner, *targets, tracker); }

    void TearDown() override {
        if (renderer) {
            renderer->Shutdown();
        }
        renderer.reset();
        targets.reset();
        owner.reset();
        window.reset();
    }

    // Runs one displayed frame as the game does; fill registers the frame's entries.
    std::shared_ptr<image::Surface> PresentFrame(const std::function<void()>& fill) {
        device::FlushRenderCommands();
        auto frames = std::make_shared<KeptFrames>();
        owner->GetDevice()->SetCaptureCallback(frames);
        EXPECT_TRUE(renderer->CheckDevice());
        fill();
        renderer->SetStage(kBackBufferTargetId);
        renderer->PostProcess();
        renderer->FlipFrameParity();
        EXPECT_EQ(renderer->FinishFrame(), 1);
        renderer->EndFrame();
        renderer->Present();
        device::FlushRenderCommands();
        const auto kept = frames->Frames();
        EXPECT_EQ(kept.size(), 1u);
        return kept.empty() ? nullptr : kept.front();
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    device::FrameScratchRing scratch{1 << 16};
    FrameTracker tracker{scratch};
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
};

TEST_P(RendererPixels, TheBackBufferAfterSetRenderModeIsClearedInItsColour) {
    ASSERT_EQ(renderer->SetRenderMode(Mode(kWidth, kHeight)), 0);
    auto custom = std::make_shared<NoCustomDrawing>();
    const auto frame = PresentFrame([&] { renderer->AddCustomStep(custom); });
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetWidth(), static_cast<uint32_t>(kWidth));
    ASSERT_EQ(frame->GetHeight(), static_cast<uint32_t>(kHeight));
    EXPECT_EQ(Rgb(*frame), NumpyFrame(kWidth, kHeight, kBackground, {}));
}

// Clear everything, then a scissored clear of a patch, then the scissor back to the whole target.
TEST_P(RendererPixels, AnEntrysOperationsDrawIntoItsTarget) {
    RenderOperationPool& pool = RenderOperationPool::Instance();
    QuietScene scene;
    RenderOperationList* operations = nullptr;
    const auto frame = PresentFrame([&] {
        owner->GetDevice()->ApplyRenderState(device::kRsScissorTest, 1);
        operations = pool.AcquireList();
        auto* whole = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
        whole->flags = device::kClearColor | device::kClearDepth;
        whole->color = 0xFF000000u | kBackground;
        whole->depth = 1.0f;
        auto* scissor = static_cast<ScissorOp*>(pool.AcquireOp(kScissorOp));
        scissor->left = 40;
        scissor->top = 30;
        scissor->right = 120;
        scissor->bottom = 90;
        auto* patch = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
        patch->flags = device::kClearColor;
        patch->color = 0xFF000000u | kPatch;
        auto* wholeTarget = static_cast<ScissorOp*>(pool.AcquireOp(kScissorOp));
        *operations = {whole, scissor, patch, wholeTarget};
        renderer->AddRenderStep(kPlainStepKind, 0, &scene, operations);
    });
    // The step handed the operations back and left the list empty.
    EXPECT_TRUE(operations->empty());
    pool.ReleaseList(operations);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Rgb(*frame), NumpyFrame(kWidth, kHeight, kBackground, {"40,30,120,90,20C040"}));
}

// Fills whatever viewport it is drawn in, or the quad (left, bottom, right, top) of it in clip space: red the
// first time, green after.
class ViewportPainter : public ICustomStep {
public:
    explicit ViewportPainter(device::ZuboDevice& device, const std::array<float, 4>& quad = {-1.0f, -1.0f, 1.0f, 1.0f})
        : device(device) {
        auto vertex = std::make_shared<fx::ShaderSource>();
        vertex->name = "painter_vs.glsl";
        vertex->text = "POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n";
        auto pixel = std::make_shared<fx::ShaderSource>();
        pixel->name = "painter_ps.glsl";
        pixel->text = "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";
        pipeline = device.CreatePipelineFromSource(vertex, pixel, device::testing::PositionAttributes());
        params = {device::testing::FloatParam("tint", {1.0f, 0.0f, 0.0f, 1.0f})};
        pipeline->LinkParams(params);
        const auto [left, bottom, right, top] = quad;
        const float corners[] = {left, bottom, right, bottom, left, top, right, top};
        vertices = RefPtr<device::DeviceVertexBuffer>(device.CreateVertexBuffer(sizeof(corners), 0));
        vertices->Init(corners);
        device::VertexDeclaration declaration;
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 2, 0, false, false);
        format = device.GetVertexFormat(device::VertexLayout(declaration));
    }

    void Render() override {
        const float green = calls++ == 0 ? 0.0f : 1.0f;
        reinterpret_cast<float*>(params[0]->value.data())[0] = 1.0f - green;
        reinterpret_cast<float*>(params[0]->value.data())[1] = green;
        device.ApplyRenderState(device::kRsCullMode, 0);
        device.ApplyPipeline(pipeline);
        pipeline->CommitParams(params, {}, {}, {}, {}, {});
        device::StreamBoundState streams;
        streams.vertexFormat = format;
        streams.streams[0].buffer = vertices.Get();
        streams.primitiveType = device::PrimitiveType::TriangleStrip;
        streams.primitiveCount = 2;
        device.Draw(&streams);
    }

private:
    device::ZuboDevice& device;
    std::shared_ptr<fx::IPipeline> pipeline;
    fx::ParamList params;
    RefPtr<device::DeviceVertexBuffer> vertices;
    device::DeviceVertexFormat* format = nullptr;
    int calls = 0;
};

// A renderable texture of the device's default colour format, for a texture target.
class TargetTexture final : public zubo::testing::NullTexture {
public:
    TargetTexture(device::ZuboDevice& device, uint32_t width, uint32_t height)
        : texture(device.CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D), width, height, 1, false,
                                       device.GetDefaultColorFormat(true), true)) {
        // The device makes the storage on Init; a frame buffer without it has nothing to draw into.
        texture->Init(nullptr);
    }
    device::DeviceTexture* GetDeviceTexture() override { return texture.Get(); }

private:
    RefPtr<device::DeviceTexture> texture;
};

// Its painter draws over what the step's operations cleared.
class PaintedScene : public QuietScene {
public:
    explicit PaintedScene(ViewportPainter& painter) : painter(painter) {}
    void DrawQueue(uint32_t queue) override {
        if (queue == kStepTopQueue) {
            painter.Render();
        }
    }

private:
    ViewportPainter& painter;
};

// Scissored clears at the top-left and bottom-right corners and inside (half transparent there), then a quad drawn
// in the top-right corner. numpy's picture gives the colours; alpha is 0xFF outside the half-transparent patch.
TEST_P(RendererPixels, TargetsReadBackTopRowFirstAsDrawn) {
    constexpr uint32_t kTargetWidth = 96;
    constexpr uint32_t kTargetHeight = 64;
    struct Patch {
        int left, top, right, bottom;
        uint32_t argb;
    };
    constexpr Patch kPatches[] = {
        {0, 0, 20, 12, 0xFF20C040}, {70, 40, 96, 64, 0xFFE03010}, {30, 20, 60, 50, 0x808040C0}};
    const auto alphaAt = [&](uint32_t x, uint32_t y) -> uint32_t {
        const Patch& inside = kPatches[2];
        return static_cast<int>(x) >= inside.left && static_cast<int>(x) < inside.right &&
                       static_cast<int>(y) >= inside.top && static_cast<int>(y) < inside.bottom
                   ? 0x80
                   : 0xFF;
    };
    const std::vector<uint8_t> expected =
        NumpyFrame(kTargetWidth, kTargetHeight, kBackground,
                   {"0,0,20,12,20C040", "70,40,96,64,E03010", "30,20,60,50,8040C0", "72,0,96,16,FF0000"});
    ASSERT_EQ(expected.size(), size_t{kTargetWidth} * kTargetHeight * 3);

    device::ZuboDevice& device = *owner->GetDevice();
    TargetTexture texture(device, kTargetWidth, kTargetHeight);
    // The texture holds the device's default order (A8B8G8R8 on OpenGL), the surface the asked one. The targets
    // go before the texture they hold.
    struct Registered {
        Renderer& renderer;
        std::vector<uint8_t> ids;
        ~Registered() {
            for (uint8_t id : ids) {
                renderer.UnregisterRenderTarget(id);
            }
        }
    } registered{*renderer,
                 {renderer->RegisterRenderTarget(&texture, nullptr, 0, 0),
                  renderer->RegisterRenderTargetSurface(nullptr, kTargetWidth, kTargetHeight,
                                                        image::PixelFormat::A8R8G8B8.value, 0, 0, 0)}};
    const std::vector<uint8_t>& ids = registered.ids;
    ASSERT_NE(ids[0], 0);
    ASSERT_NE(ids[1], 0);
    RenderOperationPool& pool = RenderOperationPool::Instance();
    std::vector<std::unique_ptr<ViewportPainter>> painters;
    std::vector<std::unique_ptr<PaintedScene>> scenes;
    std::vector<RenderOperationList*> lists;
    PresentFrame([&] {
        device.ApplyRenderState(device::kRsScissorTest, 1);
        for (uint8_t id : ids) {
            RenderOperationList* operations = lists.emplace_back(pool.AcquireList());
            auto* whole = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
            whole->flags = device::kClearColor;
            whole->color = 0xFF000000u | kBackground;
            *operations = {whole};
            for (const Patch& patch : kPatches) {
                auto* scissor = static_cast<ScissorOp*>(pool.AcquireOp(kScissorOp));
                scissor->left = patch.left;
                scissor->top = patch.top;
                scissor->right = patch.right;
                scissor->bottom = patch.bottom;
                auto* clear = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
                clear->flags = device::kClearColor;
                clear->color = patch.argb;
                operations->push_back(scissor);
                operations->push_back(clear);
            }
            operations->push_back(static_cast<ScissorOp*>(pool.AcquireOp(kScissorOp)));
            ViewportPainter& painter = *painters.emplace_back(
                std::make_unique<ViewportPainter>(device, std::array<float, 4>{0.5f, 0.5f, 1.0f, 1.0f}));
            renderer->AddRenderStep(kPlainStepKind, id,
                                    scenes.emplace_back(std::make_unique<PaintedScene>(painter)).get(), operations);
        }
    });
    for (RenderOperationList* operations : lists) {
        pool.ReleaseList(operations);
    }

    for (uint8_t id : ids) {
        SCOPED_TRACE(id == ids[0] ? "texture target" : "surface target");
        std::shared_ptr<image::Surface> read;
        renderer->ReadRenderTargetData(read, id, image::PixelFormat::A8R8G8B8.value);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->GetPixelFormat(), image::PixelFormat::A8R8G8B8);
        ASSERT_EQ(read->GetWidth(), kTargetWidth);
        ASSERT_EQ(read->GetHeight(), kTargetHeight);
        ASSERT_EQ(read->GetData()->GetPitch(), kTargetWidth * 4);
        EXPECT_EQ(Rgb(*read), expected);
        const uint8_t* bytes = read->GetData()->GetData();
        for (uint32_t y = 0; y < kTargetHeight; ++y) {
            for (uint32_t x = 0; x < kTargetWidth; ++x) {
                ASSERT_EQ(bytes[(y * kTargetWidth + x) * 4 + 3], alphaAt(x, y)) << x << " " << y;
            }
        }
        // The corners, one pixel of the half-transparent patch, and outside.
        const auto argbAt = [&](uint32_t x, uint32_t y) {
            const uint8_t* rgb = &expected[(y * kTargetWidth + x) * 3];
            return alphaAt(x, y) << 24 | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
        };
        EXPECT_EQ(renderer->ReadRenderTargetPixel(id, 0, 0), 0xFF20C040u);
        EXPECT_EQ(renderer->ReadRenderTargetPixel(id, 95, 0), 0xFFFF0000u);
        EXPECT_EQ(renderer->ReadRenderTargetPixel(id, 0, 63), 0xFF000000u | kBackground);
        EXPECT_EQ(renderer->ReadRenderTargetPixel(id, 95, 63), 0xFFE03010u);
        for (const auto& [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{{45, 35}, {71, 15}, {72, 16}, {19, 11}}) {
            EXPECT_EQ(renderer->ReadRenderTargetPixel(id, static_cast<int32_t>(x), static_cast<int32_t>(y)),
                      argbAt(x, y))
                << x << " " << y;
        }
        EXPECT_EQ(renderer->ReadRenderTargetPixel(id, 45, 35), 0x808040C0u);
        for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {96, 0}, {0, 64}, {0, -1}}) {
            EXPECT_EQ(renderer->ReadRenderTargetPixel(id, x, y), 0u) << x << " " << y;
        }
    }
    std::shared_ptr<image::Surface> back;
    renderer->ReadRenderTargetData(back, kBackBufferTargetId, image::PixelFormat::A8R8G8B8.value);
    EXPECT_EQ(back, nullptr) << "the back buffer is captured asynchronously only";
}

class StereoPixels : public RendererPixels {
protected:
    std::unique_ptr<Renderer> MakeRenderer() override {
        return std::make_unique<StereoRenderer>(*owner, *targets, tracker);
    }
};

// The steps run once per eye: the left half holds the left eye's drawing, the right half the right's.
TEST_P(StereoPixels, EachEyeFillsItsHalf) {
    // As the game does before its first frame: the viewport covers the mode.
    ASSERT_EQ(renderer->SetRenderMode(Mode(kWidth, kHeight)), 0);
    auto painter = std::make_shared<ViewportPainter>(*owner->GetDevice());
    const auto frame = PresentFrame([&] { renderer->AddCustomStep(painter); });
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Rgb(*frame), NumpyFrame(kWidth, kHeight, 0xFF0000, {"160,0,320,240,00FF00"}));
}

INSTANTIATE_TEST_SUITE_P(RenderThread, StereoPixels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

INSTANTIATE_TEST_SUITE_P(RenderThread, RendererPixels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace zubo::render
