// The render module shut down and started again in one process, on llvmpipe: the texture manager
// works over the device of the second start, not the one the first shut-down destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/render/i_texture.h"
#include "engine/render/module/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/gl/gl_test_support.h"

namespace zubo::render {
namespace {

void StartAndStop(gl::testing::TestWindow& window) {
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    constexpr char kConfig[] = "<zubo/>";
    ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
    registry.RegisterInterface("Config", &config);
    auto* module = static_cast<RenderModule*>(GetRenderModule());
    ASSERT_TRUE(module->Init(&registry));
    RenderMode mode;
    mode.width = 64;
    mode.height = 64;
    mode.colorDepth = 32;
    const bool started = module->GetRenderer()->Init(reinterpret_cast<void*>(window.handle()), mode);
    TextureMgr& textures = TextureMgr::Instance();
    EXPECT_TRUE(started);
    EXPECT_EQ(textures.GetDevice(), device::ZuboDevice::GetInstance());
    EXPECT_NE(textures.GetCheckerboard(), nullptr);
    // A texture without a name stands in for none: it exists on every start.
    ITexture* none = textures.CreateTexture(nullptr, 0, 0, 0, nullptr);
    EXPECT_NE(none, nullptr);
    if (none != nullptr) {
        none->Release();
    }
    module->Prerelease();
    module->Release();
    ClearEngineInterfaces();
    EXPECT_EQ(textures.GetDevice(), nullptr);
}

TEST(RenderModuleRestartGL, TheTextureManagerFollowsTheDeviceOfEachStart) {
    ZUBO_REQUIRE_GL();
    gl::testing::TestWindow window(64, 64, "render-module-restart");
    StartAndStop(window);
    StartAndStop(window);
}

}  // namespace
}  // namespace zubo::render
