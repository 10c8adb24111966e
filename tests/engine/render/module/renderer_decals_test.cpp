// The renderer's decal services over the real decal manager and texture manager on a recording device.
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/zubo_device.h"
#include "engine/render/camera_base.h"
#include "engine/render/d3d_device.h"
#include "engine/render/decal/decal_mgr.h"
#include "engine/render/decal/i_decal.h"
#include "engine/render/module/renderer_decals.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture_group/renderer_textures.h"
#include "engine/render/texture_group/texture_group_mgr.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// Checks the decal calls of Renderer, which RendererDecals answers over the process-wide DecalMgr.
// The fixture builds its members in declaration order: the settings before the device owner, and
// the renderer and texture manager before the services that use them. The tests install the
// textures and decal services by hand, so they can also look at the renderer before these are set.
// DecalMgr outlives a fixture, so the destructor uninitialises it for the next test.
struct DecalsFixture {
    explicit DecalsFixture(bool useD3D9) : settings(SettingsFor(useD3D9)) {}
    ~DecalsFixture() { DecalMgr::Instance().Uninit(); }

    // Returns the settings by value for the initialiser list, because owner takes them while the
    // members are built, before a constructor body could set them.
    static DeviceOwnerSettings SettingsFor(bool useD3D9) {
        DeviceOwnerSettings made;
        made.useD3D9 = useD3D9;
        return made;
    }

    zubo::testing::EngineWideLog log;
    DeviceOwnerSettings settings;
    D3DDevice owner{settings, std::make_unique<zubo::testing::RecordingBackEnds>()};
    RenderTargetMgr targets{owner};
    Renderer renderer{owner, targets};
    TextureMgr textures{TextureServices{device::ZuboDevice::GetInstance()}};
    // The first getter captures this, so it holds only while the fixture stays where it was built.
    RendererTextures rendererTextures{[this]() -> TextureMgr& { return textures; },
                                      []() -> TextureGroupMgr& { return TextureGroupMgr::Instance(); }};
    RendererDecals decals{renderer, DecalMgr::Instance()};
};

TEST(RendererDecals, DecalsProjectInTheDevicesDepthRangeAndKeepTheirTexture) {
    struct Case {
        bool useD3D9;
        DepthRange range;
    };
    // Each case builds a new fixture, since the choice of device goes in through the owner's
    // settings.
    for (const Case& c : {Case{true, DepthRange::ZeroToOne}, Case{false, DepthRange::MinusOneToOne}}) {
        DecalsFixture fixture(c.useD3D9);
        Renderer& renderer = fixture.renderer;
        renderer.SetTextures(&fixture.rendererTextures);
        ITexture* texture =
            fixture.textures.CreateEmptyTexture("decal", 4, 4, image::PixelFormat::A8R8G8B8, 0, 1, 0, 0);
        ASSERT_NE(texture, nullptr);
        // The textures are already installed here, so the null can only come from the absent decal
        // services.
        EXPECT_EQ(renderer.CreateDecal(texture), nullptr) << "no decal services";
        renderer.SetDecalServices(&fixture.decals);
        IDecal* decal = renderer.CreateDecal(texture);
        ASSERT_NE(decal, nullptr);
        EXPECT_EQ(decal->GetTexture(), texture);
        EXPECT_EQ(static_cast<CameraBase*>(decal->GetCamera())->GetDepthRange(), c.range) << c.useD3D9;
        decal->Release();
        texture->Release();
    }
}

TEST(RendererDecals, TheFalloffIsTheManagersOnceItMadeOne) {
    DecalsFixture fixture(false);
    Renderer& renderer = fixture.renderer;
    renderer.SetDecalServices(&fixture.decals);
    // Without textures the manager cannot make its falloff, and the renderer answers null.
    EXPECT_FALSE(DecalMgr::Instance().Init(renderer));
    EXPECT_EQ(renderer.GetDecalFalloffTexture(), nullptr);
    renderer.SetTextures(&fixture.rendererTextures);
    ASSERT_TRUE(DecalMgr::Instance().Init(renderer));
    ITexture* falloff = renderer.GetDecalFalloffTexture();
    ASSERT_NE(falloff, nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    falloff->GetSize(&width, &height);
    EXPECT_EQ(width, DecalMgr::kFalloffSize);
    EXPECT_EQ(height, DecalMgr::kFalloffSize);
    // The fixture's destructor calls Uninit again, so the manager has to bear a second call.
    DecalMgr::Instance().Uninit();
    EXPECT_EQ(renderer.GetDecalFalloffTexture(), nullptr);
}

}  // namespace
}  // namespace zubo::render
