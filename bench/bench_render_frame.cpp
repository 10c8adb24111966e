// Processor time of one empty displayed frame of the renderer (the back buffer cleared and
// presented) with the render thread off and on, against the same clear and swap as raw GL calls,
// on llvmpipe in a real window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/render/thread/render_thread.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "tests/engine/gl/gl_test_support.h"

namespace {

using namespace zubo;

// Both benchmarks use this for their window, and the renderer also for its mode, so each clears
// and swaps the same 256 x 256 pixels.
constexpr int kSize = 256;

class NoDrawing : public render::ICustomStep {
public:
    // Left empty so that the step adds no draw of its own to the measured frame.
    void Render() override {}
};

// The renderer on its own window; the custom step makes each frame clear the back buffer.
struct RendererScene {
    // The order is fixed by what each part needs: the window gives Init its handle, and the
    // renderer is built on the owner and the targets. A failed Init is only recorded in ready.
    explicit RendererScene(bool renderThread) {
        window = std::make_unique<gl::testing::TestWindow>(kSize, kSize, "bench-render-frame");
        render::DeviceOwnerSettings settings;
        settings.enableRenderThread = renderThread;
        settings.coreCount = 8;
        owner = std::make_unique<render::D3DDevice>(settings, std::make_unique<render::DeviceBackEnds>());
        targets = std::make_unique<render::RenderTargetMgr>(*owner);
        renderer = std::make_unique<render::Renderer>(*owner, *targets);
        render::RenderMode mode;
        mode.width = kSize;
        mode.height = kSize;
        mode.colorDepth = 32;
        ready = renderer->Init(reinterpret_cast<void*>(window->handle()), mode);
        if (ready) {
            // The bytes 33, 66 and 99 are 51, 102 and 153 of 255, that is 0.2, 0.4 and 0.6, the
            // colour the raw GL benchmark clears to.
            targets->GetTarget(render::kBackBufferTargetId)->SetClearColor(math3d::Color32(0xFF336699u));
        }
    }
    // Releases in reverse order of construction, since the renderer and targets were built on
    // *owner. This also runs after a failed Init. The window, declared first, goes last.
    ~RendererScene() {
        renderer->Shutdown();
        renderer.reset();
        targets.reset();
        owner.reset();
    }

    void Frame() {
        renderer->CheckDevice();
        renderer->AddCustomStep(custom);
        renderer->SetStage(render::kBackBufferTargetId);
        renderer->PostProcess();
        renderer->FlipFrameParity();
        renderer->FinishFrame();
        renderer->EndFrame();
        renderer->Present();
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<render::D3DDevice> owner;
    std::unique_ptr<render::RenderTargetMgr> targets;
    std::unique_ptr<render::Renderer> renderer;
    std::shared_ptr<NoDrawing> custom = std::make_shared<NoDrawing>();
    // Stays false unless Init succeeds; check it before calling Frame.
    bool ready = false;
};

void BM_RendererEmptyFrame(benchmark::State& state) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    RendererScene scene(state.range(0) != 0);
    // SkipWithError does not leave the function, so the return is needed to keep Frame from
    // running without a device.
    if (!scene.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
    }
    // With the render thread on, commands may still be queued here; they must finish before the
    // scene they use is destroyed. The wait falls outside the timed loop.
    device::FlushRenderCommands();
}
BENCHMARK(BM_RendererEmptyFrame)->ArgName("render_thread")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RawGLClearAndSwap(benchmark::State& state) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    auto window = std::make_unique<gl::testing::TestWindow>(kSize, kSize, "bench-raw-gl");
    gl::GLContextMgr& contexts = gl::GLContextMgr::Instance();
    // The GL calls below need a current context, so this comes before the loop.
    contexts.CreateMainContext(gl::testing::DesktopParams(window->handle()));
    for (auto _ : state) {
        gl::GL.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        gl::GL.glClear(gl::GL_COLOR_BUFFER_BIT | gl::GL_DEPTH_BUFFER_BIT | gl::GL_STENCIL_BUFFER_BIT);
        contexts.SwapBuffers();
    }
    // The manager is a singleton that outlives this function, so its contexts are destroyed here,
    // while the window still exists.
    contexts.DestroyAllContexts();
}
BENCHMARK(BM_RawGLClearAndSwap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
