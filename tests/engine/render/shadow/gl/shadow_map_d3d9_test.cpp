// The direction map's depth textures on the Direct3D 9 stand-in: INTZ, made as depth-stencil textures.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_texture.h"
#include "engine/render/light_base.h"
#include "engine/render/light_pool.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/shadow/dir_light_shadow_map.h"
#include "engine/render/shadow/shadow_map_mgr.h"
#include "engine/render/texture/texture_mgr.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::render {
namespace {

TEST(ShadowMapOnD3D9, TheDepthTexturesAreIntzOnTheStandIn) {
    d3d9api::D3D9Machine& machine = device::testing::FreshMachine();
    // The format has to be on offer before the manager starts, as the test expects the manager to
    // be enabled because of it.
    machine.depthStencilFormats.insert(d3d9api::D3DFMT_INTZ);
    DeviceOwnerSettings settings;
    settings.useD3D9 = true;
    D3DDevice owner(settings, std::make_unique<DeviceBackEnds>());
    RenderMode mode;
    mode.width = 320;
    mode.height = 240;
    mode.colorDepth = 32;
    ASSERT_TRUE(owner.Create(reinterpret_cast<void*>(0x1234), false, mode));
    {
        RenderTargetMgr targets(owner);
        TextureMgr textures(TextureServices{owner.GetDevice()});
        ShadowMapMgr manager;
        manager.SetServices({&targets, &textures});
        manager.Start(true, false, false);
        EXPECT_TRUE(manager.IsEnabled()) << "the stand-in offers INTZ depth textures";
        SetShadowMapMgr(&manager);
        LightBase* sun = LightPool::Instance().CreateLight(kDirectionLight);
        sun->SetShadowQuality(0);
        sun->EnableShadow(true);
        // The cast relies on the light having been created as a direction light.
        auto* map = static_cast<DirLightShadowMap*>(sun->GetShadowMap());
        map->Create();
        ASSERT_NE(map->GetDepthTexture(), nullptr);
        EXPECT_EQ(map->GetDepthTexture()->GetFormat(), image::PixelFormat::INTZ32);
        ASSERT_NE(map->GetSmallDepthTexture(), nullptr);
        EXPECT_NE(map->GetTexture(), nullptr);
        ASSERT_NE(map->GetTarget(), nullptr);
        EXPECT_EQ(map->GetTarget()->GetDepthFormat(), image::PixelFormat::INTZ32);
        // The light goes first, while the manager is still installed. The global pointer is then
        // cleared before the manager it points to shuts down and leaves the scope.
        sun->Release();
        SetShadowMapMgr(nullptr);
        manager.Shutdown();
    }
    owner.DestroyDevice();
}

}  // namespace
}  // namespace zubo::render
