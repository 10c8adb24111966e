// What rendering the maps does on the recording device: one depth clear with a kept border, the
// 2x2 swap while the light's shadow is inactive, and nothing at all while skipped or disabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/device_render_surface.h"
#include "engine/device/device_texture.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target.h"
#include "engine/render/shadow/dir_light_shadow_map.h"
#include "engine/render/shadow/point_light_shadow_map.h"
#include "shadow_rig.h"

namespace zubo::render::shadow_test {
namespace {

// The scissor and clear calls of the device since the last look; applying a target sets its whole
// scissor first.
std::vector<std::string> ClearsAndScissors(testing::RecordingDevice& device) {
    std::vector<std::string> seen;
    for (const testing::DeviceCall& call : device.log->Calls()) {
        if (call.name == "Clear" || call.name == "SetScissorRect") {
            seen.push_back(call.name + " " + call.args);
        }
    }
    // Empties the whole log, including calls that were filtered out, so the next look starts from
    // here.
    device.log->Clear();
    return seen;
}

// Every test starts with a 512 x 512 directional map whose textures are already made and an empty
// call log, so that what the log shows comes from the test's own renders.
class ShadowMapRenderTest : public ::testing::Test {
protected:
    ShadowMapRenderTest() {
        sun->SetShadowQuality(0);
        sun->EnableShadow(true);
        map = static_cast<DirLightShadowMap*>(sun->GetShadowMap());
        map->Create();
        rig.Device().log->Clear();
    }
    // The order matters: the light needs an installed manager when the constructor body enables
    // its shadow, and it must be destroyed before the rig.
    ShadowRig rig;
    PooledLight sun{kDirectionLight};
    DirLightShadowMap* map = nullptr;
};

TEST_F(ShadowMapRenderTest, DepthIsClearedOnceWithAOneTexelBorderKept) {
    rig.manager.RenderShadowMaps();
    // Rectangles are left, top, right, bottom. Applying the target sets the full scissor, and it
    // is set again so that the clear reaches the edge texels. Only then does it shrink by one
    // texel a side, 512 to 1..511, so casters cannot draw over the border and it keeps its cleared
    // depth. Shrinking before the clear would leave the border with old contents.
    const std::vector<std::string> expected = {"SetScissorRect 0, 0, 512, 512", "SetScissorRect 0, 0, 512, 512",
                                               "Clear 2, 4294967295, 1, 0", "SetScissorRect 1, 1, 511, 511"};
    EXPECT_EQ(ClearsAndScissors(rig.Device()), expected);
    EXPECT_FALSE(map->NeedsClear());
    rig.manager.RenderShadowMaps();
    EXPECT_EQ(ClearsAndScissors(rig.Device()), std::vector<std::string>{}) << "nothing was drawn since";
}

TEST_F(ShadowMapRenderTest, NothingIsDrawnOrClearedWhileSkippedOrDisabled) {
    rig.manager.SetRenderSkip(true);
    rig.manager.RenderShadowMaps();
    // The complete log is checked here, not just clears and scissors: a skipped render must not
    // even apply its target.
    EXPECT_EQ(rig.Device().log->Calls().size(), 0u);
    rig.manager.SetRenderSkip(false);
    rig.manager.SetEnabled(false);
    rig.manager.RenderShadowMaps();
    EXPECT_EQ(rig.Device().log->Calls().size(), 0u);
    EXPECT_TRUE(map->NeedsClear()) << "the clear waits for the next render";
    // The map is switched off before the manager is switched on again, so the map's own switch is
    // all that holds this render back.
    map->SetEnable(false);
    rig.manager.SetEnabled(true);
    rig.manager.RenderShadowMaps();
    EXPECT_EQ(rig.Device().log->Calls().size(), 0u) << "a disabled map";
}

TEST_F(ShadowMapRenderTest, AnInactiveShadowSwapsInTheSmallDepthTexture) {
    sun->SetShadowActive(1);
    rig.manager.RenderShadowMaps();
    EXPECT_FALSE(map->IsSmallDepthInUse());
    EXPECT_EQ(map->GetTexture(), map->GetDepthTexture()->GetDeviceTexture());
    // Zero means inactive. The values 1 and 2 used around it both count as active, so either one
    // selects the full depth texture.
    sun->SetShadowActive(0);
    rig.manager.RenderShadowMaps();
    EXPECT_TRUE(map->IsSmallDepthInUse());
    EXPECT_EQ(map->GetTexture(), map->GetSmallDepthTexture()->GetDeviceTexture());
    // The swap reaches the target's depth surface as well as the texture given to receivers; the
    // two must change together.
    EXPECT_EQ(map->GetTarget()->GetDepthSurface()->GetWidth(), 2u);
    sun->SetShadowActive(2);
    // Called only to empty the log; the result is dropped on purpose.
    ClearsAndScissors(rig.Device());
    rig.manager.RenderShadowMaps();
    EXPECT_FALSE(map->IsSmallDepthInUse());
    // Four calls are one full clear sequence: two full scissors, the clear and the shrunken
    // scissor. The map had been cleared in the first render, so it is the swap that asks for this
    // one.
    EXPECT_EQ(ClearsAndScissors(rig.Device()).size(), 4u) << "the swap clears again";
}

TEST(DirShadowMapRender, WithoutDepthTexturesTheDepthSurfaceStaysWhenTheShadowTurnsInactive) {
    ShadowRig rig({6, false, true, true});
    PooledLight sun(kDirectionLight);
    sun->SetShadowQuality(0);
    sun->EnableShadow(true);
    auto* map = static_cast<DirLightShadowMap*>(sun->GetShadowMap());
    map->Create();
    // An active render comes first, so that turning inactive is a real change; with no small depth
    // texture to swap in, both target and receivers keep what they had.
    sun->SetShadowActive(1);
    rig.manager.RenderShadowMaps();
    sun->SetShadowActive(0);
    rig.manager.RenderShadowMaps();
    EXPECT_FALSE(map->IsSmallDepthInUse());
    EXPECT_EQ(map->GetTarget()->GetDepthFormat(), image::PixelFormat::D24S8);
    EXPECT_EQ(map->GetTexture(), map->GetColorTexture()->GetDeviceTexture());
}

TEST(PointShadowMapRender, EachHemisphereClearsItsOwnHalf) {
    ShadowRig rig;
    PooledLight lamp(kPointLight);
    lamp->SetShadowQuality(0);
    lamp->EnableShadow(true);
    rig.Device().log->Clear();
    rig.manager.RenderShadowMaps();
    // The half at x 512 to 1024 is rendered first, then the half at 0 to 512. Applying either
    // target sets the scissor to the whole 1024 x 512 texture, so it must be narrowed to one half
    // before the clear; otherwise the second clear would wipe the hemisphere just drawn. Each half
    // then keeps its own border: 513 to 1023 and 1 to 511.
    const std::vector<std::string> expected = {"SetScissorRect 0, 0, 1024, 512", "SetScissorRect 512, 0, 1024, 512",
                                               "Clear 2, 4294967295, 1, 0",      "SetScissorRect 513, 1, 1023, 511",
                                               "SetScissorRect 0, 0, 1024, 512", "SetScissorRect 0, 0, 512, 512",
                                               "Clear 2, 4294967295, 1, 0",      "SetScissorRect 1, 1, 511, 511"};
    EXPECT_EQ(ClearsAndScissors(rig.Device()), expected);
}

}  // namespace
}  // namespace zubo::render::shadow_test
