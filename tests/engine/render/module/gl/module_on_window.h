#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/render/module/render_module.h"
#include "engine/render/renderer.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/material/res_folder.h"

namespace zubo::render::testing {

// The render module's renderer started on the OpenGL device of a window of the size given, with a
// resource folder of the test's own that serves the effect files. The module is a process-wide
// static: the tear-down lets the device go before the statics it uses do.
class ModuleOnWindow : public ::testing::Test {
protected:
    explicit ModuleOnWindow(int width = 64, int height = 64) : width(width), height(height) {}

    void SetUp() override {
        ZUBO_REQUIRE_GL();
        window = std::make_unique<gl::testing::TestWindow>(width, height, "render-module-test");
        constexpr char kConfig[] = "<zubo/>";
        ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
        registry.RegisterInterface("Config", &config);
        module = static_cast<RenderModule*>(GetRenderModule());
        ASSERT_TRUE(module->Init(&registry));
        RenderMode mode;
        mode.width = width;
        mode.height = height;
        mode.colorDepth = 32;
        ASSERT_TRUE(module->GetRenderer()->Init(reinterpret_cast<void*>(window->handle()), mode));
        // The module fetched the registry's services, which has no resource files: ours serve.
        res = std::make_unique<material_test::ResFolder>();
    }
    void TearDown() override {
        res.reset();
        if (module != nullptr) {
            module->Prerelease();
            module->Release();
        }
        ClearEngineInterfaces();
        window.reset();
    }

    const int width;
    const int height;
    std::unique_ptr<gl::testing::TestWindow> window;
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    RenderModule* module = nullptr;
    std::unique_ptr<material_test::ResFolder> res;
};

}  // namespace zubo::render::testing
