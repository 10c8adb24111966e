#include "engine/render/module/render_module.h"

#include <gtest/gtest.h>

#include "engine/device/i_d3d_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_renderer.h"
#include "engine/render/renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

TEST(RenderModule, PublishesTheRendererAndTheDeviceOwner) {
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    constexpr char kConfig[] = "<zubo><render EnableRenderThread='True'/></zubo>";
    ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
    registry.RegisterInterface("Config", &config);

    IModule* module = GetRenderModule();
    ASSERT_TRUE(module->Init(&registry));
    ASSERT_TRUE(module->Start(&registry));
    auto* renderer = static_cast<IRenderer*>(registry.GetInterface("IRenderer_1.49"));
    auto* owner = static_cast<device::ID3DDevice*>(registry.GetInterface("ID3DDevice_1.2"));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer, static_cast<IRenderer*>(static_cast<RenderModule*>(module)->GetRenderer()));
    EXPECT_EQ(owner, static_cast<device::ID3DDevice*>(&D3DDevice::Instance()));
    EXPECT_EQ(GetEngineInterface(EngineInterface::kRenderer), renderer);
    // The loaded options leave the render thread off, and the configuration is told so.
    bool renderThread = true;
    EXPECT_TRUE(config->GetAttrBool("render", "EnableRenderThread", &renderThread, true));
    EXPECT_FALSE(renderThread);
    EXPECT_EQ(renderer->GetDeviceType(), IRenderer::kDeviceGL);

    module->Prerelease();
    module->Release();
    ClearEngineInterfaces();
}

}  // namespace
}  // namespace zubo::render
