#pragma once
// The render module's renderer on a window of its own, for benchmarks that draw a world scene through the
// module on llvmpipe: started over the benchmark's resource files, a frame drawn and finished, taken down.
#include <cstdlib>
#include <memory>

#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/module/render_module.h"
#include "engine/render/renderer.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/gl/gl_test_support.h"

namespace zubo::bench {

class RenderModuleWindow {
public:
    RenderModuleWindow(int width, int height, const char* title, void* resFiles) {
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        window = std::make_unique<gl::testing::TestWindow>(width, height, title);
        constexpr char kConfig[] = "<zubo/>";
        config.LoadBuffer(kConfig, sizeof(kConfig) - 1);
        registry.RegisterInterface("Config", &config);
        module = static_cast<render::RenderModule*>(render::GetRenderModule());
        if (!module->Init(&registry))
            return;
        render::RenderMode mode;
        mode.width = mode.backBufferWidth = width;
        mode.height = mode.backBufferHeight = height;
        mode.colorDepth = 32;
        renderer = module->GetRenderer();
        // The module's start installs the registry's resource files, which have none: the benchmark's serve.
        SetEngineInterface(EngineInterface::kResFileSystem, resFiles);
        if (!renderer->Init(reinterpret_cast<void*>(window->handle()), mode))
            return;
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(renderer));
        ready = true;
    }
    ~RenderModuleWindow() {
        if (module != nullptr) {
            module->Prerelease();
            module->Release();
        }
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
        window.reset();
    }
    RenderModuleWindow(const RenderModuleWindow&) = delete;
    RenderModuleWindow& operator=(const RenderModuleWindow&) = delete;

    bool Ready() const { return ready; }
    render::Renderer& Renderer() { return *renderer; }

    // One frame: `draw` renders the scene into it, `inspect` reads the drawn frame before the drawing is
    // waited for and presented.
    template <class Draw, class Inspect>
    void Frame(Draw&& draw, Inspect&& inspect) {
        renderer->Update();
        renderer->BeginFrame();
        draw();
        renderer->PostProcess();
        renderer->FlipFrameIndex();
        renderer->RenderFrame();
        inspect();
        gl::GL.glFinish();
        renderer->EndFrame();
        renderer->Present();
    }

private:
    std::unique_ptr<gl::testing::TestWindow> window;
    utils::XmlDocHandle config;
    game::InterfaceMgr registry;
    render::RenderModule* module = nullptr;
    render::Renderer* renderer = nullptr;
    bool ready = false;
};

}  // namespace zubo::bench
