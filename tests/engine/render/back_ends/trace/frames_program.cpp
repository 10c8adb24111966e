// Runs the renderer's display step on the OpenGL device of a window for a GL call tracer: five
// presented frames, then two whose drawing is skipped. Render thread "on" or "off".
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/render/thread/render_thread.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "tests/engine/gl/gl_test_support.h"

namespace {

using namespace zubo::render;

// Empty custom step, so the step path runs each frame without adding GL calls of its own to the
// trace.
class NoDrawing : public ICustomStep {
public:
    void Render() override {}
};

}  // namespace

int main(int argc, char** argv) {
    // A missing or unknown argument exits with 2 before a window exists; a failed Init exits with
    // 1. The trace test accepts only 0.
    if (argc != 2 || (std::strcmp(argv[1], "on") != 0 && std::strcmp(argv[1], "off") != 0)) {
        return 2;
    }
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    zubo::gl::testing::TestWindow window(128, 96, "render-frames-trace");
    DeviceOwnerSettings settings;
    settings.enableRenderThread = std::strcmp(argv[1], "on") == 0;
    settings.coreCount = 8;
    // renderer refers to owner and targets, so it is declared last and destroyed first; window,
    // declared earlier, outlives all three.
    D3DDevice owner(settings, std::make_unique<DeviceBackEnds>());
    RenderTargetMgr targets(owner);
    Renderer renderer(owner, targets);
    RenderMode mode;
    mode.width = 128;
    mode.height = 96;
    mode.colorDepth = 32;
    if (!renderer.Init(reinterpret_cast<void*>(window.handle()), mode)) {
        return 1;
    }
    auto custom = std::make_shared<NoDrawing>();
    // Frames 0 to 4 are finished and presented. Frames 5 and 6 run the same calls up to EndFrame
    // but skip FinishFrame and Present, so seven passes must give five swaps.
    for (int frame = 0; frame < 7; ++frame) {
        renderer.CheckDevice();
        renderer.AddCustomStep(custom);
        renderer.SetStage(kBackBufferTargetId);
        renderer.PostProcess();
        if (frame < 5) {
            renderer.FlipFrameParity();
            renderer.FinishFrame();
        }
        renderer.EndFrame();
        if (frame < 5) {
            renderer.Present();
        }
    }
    zubo::device::FlushRenderCommands();
    renderer.Shutdown();
    return 0;
}
