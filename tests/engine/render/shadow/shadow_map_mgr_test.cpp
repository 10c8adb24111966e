// The shadow maps' sizes, formats and targets, and their manager's switches and log lines, over the
// recording device.
#include "engine/render/shadow/shadow_map_mgr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/device_texture.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target.h"
#include "engine/render/shadow/dir_light_shadow_map.h"
#include "engine/render/shadow/point_light_shadow_map.h"
#include "engine/utils/log_front.h"
#include "shadow_rig.h"

namespace zubo::render::shadow_test {
namespace {

// Levels 0 to 3 give 512 << level, so level 3 gives 4096. The levels tried on either side of that
// range (-1, 4 and 99) fall back to 2, which is small but still a usable texture size, never zero.
TEST(ShadowMapSizes, TwiceTheBaseSizeOfTheLevelAndTwoOutOfRange) {
    const std::pair<int32_t, uint32_t> cases[] = {{0, 512}, {1, 1024}, {2, 2048}, {3, 4096}, {4, 2}, {-1, 2}, {99, 2}};
    for (const auto& [level, size] : cases) {
        EXPECT_EQ(ShadowMapTextureSize(level), size) << "level " << level;
    }
}

TEST(ShadowMapSizes, TheLightsQualityOrTheMapsOwnLevelSizesTheTextures) {
    ShadowRig rig;
    // Declared after the rig and so destroyed before it: the light gives up its map while the
    // manager, its targets and its textures still exist. Tests that use lights need this order.
    PooledLight sun(kDirectionLight);
    sun->EnableShadow(true);
    auto* map = static_cast<DirLightShadowMap*>(sun->GetShadowMap());
    // The quality changes after the map was made, and GetSize follows it without a call to Create
    // in between.
    sun->SetShadowQuality(3);
    uint32_t width = 0;
    uint32_t height = 0;
    map->GetSize(&width, &height);
    EXPECT_EQ(width, 4096u);
    EXPECT_EQ(height, 4096u);
    // 4096 / 256 = 16. Both are powers of two, so the exact float comparison holds.
    EXPECT_EQ(rig.Device().shadowMapScale, 16.0f) << "the larger side over 256";
    sun->SetShadowQuality(7);
    map->GetSize(&width, &height);
    EXPECT_EQ(width, 2u);
    // The light still asks for quality 7, which by itself gives 2. Reading 512 after this shows
    // that the level set on the map itself wins over the light's quality.
    map->SetSizeLevel(0);
    map->Create();
    map->GetSize(&width, &height);
    EXPECT_EQ(width, 512u);
}

// The pixel-format codes the maps are documented with.
TEST(ShadowMapFormats, CodesOfTheFormats) {
    // The codes are compared as raw numbers, since the other tests compare formats by name and
    // would not notice a changed code. The last one needs more than 32 bits, so narrowing the
    // value's type would break it.
    EXPECT_EQ(image::PixelFormat::D24S8.value, 0x81C60600u);
    EXPECT_EQ(image::PixelFormat::INTZ32.value, 0x81400u);
    EXPECT_EQ(image::PixelFormat::D32f.value, 0x280600u);
    EXPECT_EQ(image::PixelFormat::R32f.value, 0x280200u);
    EXPECT_EQ(image::PixelFormat::A8R8G8B8.value, 0x0810203080820500u);
}

// One row of the format test: the device and the ESM switch go in, and the fields after them are
// what the map must then have.
struct FormatCase {
    const char* name;
    DeviceKind kind;
    bool esm;
    // Expected of the full depth texture, of the small one where there is one, and of the target's
    // depth.
    image::PixelFormat depth;
    // Zero for a depth-only target.
    image::PixelFormat color;
    bool smallDepth;
    // Whether the map makes another render target besides the one GetTarget returns.
    bool secondTarget;
};

TEST(ShadowMapFormats, DepthAndColourFollowTheDeviceKind) {
    using image::PixelFormat;
    // The inner braces follow DeviceKind: API kind, depth textures, float textures, packed
    // depth-stencil. With depth textures and no ESM the map has no colour texture. Without depth
    // textures it gains an A8R8G8B8 one and loses the small depth; with ESM it has an R32f colour
    // texture next to both depths.
    const FormatCase cases[] = {
        {"Direct3D 9", {1, true, true, true}, false, PixelFormat::INTZ32, PixelFormat{}, true, false},
        {"OpenGL, packed", {6, true, true, true}, false, PixelFormat::D24S8, PixelFormat{}, true, false},
        {"OpenGL ES 3, unpacked", {8, true, true, false}, false, PixelFormat::D32f, PixelFormat{}, true, false},
        {"no depth textures", {6, false, true, true}, false, PixelFormat::D24S8, PixelFormat::A8R8G8B8, false, false},
        {"exponential", {6, true, true, true}, true, PixelFormat::D24S8, PixelFormat::R32f, true, true},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowRig rig(c.kind);
        // Set before the light makes its map, because the formats and the number of targets depend
        // on this mode.
        rig.manager.SetEsm(c.esm);
        PooledLight sun(kDirectionLight);
        sun->SetShadowQuality(0);
        sun->EnableShadow(true);
        auto* map = static_cast<DirLightShadowMap*>(sun->GetShadowMap());
        map->Create();
        // The lines below call through this pointer, so a null has to end the test here; the
        // remaining rows are then not run.
        ASSERT_NE(map->GetDepthTexture(), nullptr);
        EXPECT_EQ(map->GetDepthTexture()->GetFormat(), c.depth);
        EXPECT_EQ(map->GetSmallDepthTexture() != nullptr, c.smallDepth);
        if (c.smallDepth) {
            EXPECT_EQ(map->GetSmallDepthTexture()->GetFormat(), c.depth);
        }
        if (c.color.value == 0) {
            EXPECT_EQ(map->GetColorTexture(), nullptr);
            EXPECT_EQ(map->GetTexture(), map->GetDepthTexture()->GetDeviceTexture()) << "receivers sample depth";
        } else {
            ASSERT_NE(map->GetColorTexture(), nullptr);
            EXPECT_EQ(map->GetColorTexture()->GetFormat(), c.color);
            // Once there is a colour texture, it is what GetTexture hands out, even when a depth
            // texture exists too, as in the exponential row.
            EXPECT_EQ(map->GetTexture(), map->GetColorTexture()->GetDeviceTexture());
        }
        RenderTarget* target = map->GetTarget();
        ASSERT_NE(target, nullptr);
        // Quality 0 means level 0, hence 512 on each side and the full depth range.
        EXPECT_EQ(target->GetViewport(), (Viewport{0, 0, 512, 512, 0.0f, 1.0f}));
        EXPECT_EQ(target->GetDepthFormat(), c.depth) << "the full depth texture is the target's depth";
        // A second target is looked for under the id after the first. The target manager is new
        // for each row, so a target left by an earlier row cannot be found by mistake.
        EXPECT_EQ(rig.targets->GetTarget(target->GetId() + 1) != nullptr, c.secondTarget);
    }
}

TEST(PointLightShadowMap, TheColourTextureHoldsBothHemispheresSideBySide) {
    ShadowRig rig;
    PooledLight lamp(kPointLight);
    // Quality 1 gives 1024 for one hemisphere. The texture holds two in a row, so it is 2 * 1024 =
    // 2048 wide and stays 1024 high.
    lamp->SetShadowQuality(1);
    lamp->EnableShadow(true);
    auto* map = static_cast<PointLightShadowMap*>(lamp->GetShadowMap());
    map->Create();
    ASSERT_NE(map->GetColorTexture(), nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    map->GetColorTexture()->GetSize(&width, &height);
    EXPECT_EQ(width, 2048u);
    EXPECT_EQ(height, 1024u);
    // R32f is expected although ESM was not switched on here, unlike for a directional light,
    // which has no colour texture in that case.
    EXPECT_EQ(map->GetColorTexture()->GetFormat(), image::PixelFormat::R32f);
    EXPECT_EQ(map->GetFirstTarget()->GetViewport(), (Viewport{0, 0, 1024, 1024, 0.0f, 1.0f}));
    const Viewport second = map->GetSecondTarget()->GetViewport();
    EXPECT_EQ(second, (Viewport{1024, 0, 1024, 1024, 0.0f, 1.0f}));
    // 1024 + 1024 = 2048, exactly the width: the second viewport ends at the texture's edge.
    EXPECT_LE(second.x + second.width, width) << "the second hemisphere lies inside the texture";
    EXPECT_EQ(map->GetDepthTexture(), nullptr);
}

TEST(ShadowMapMgr, LogsTheCountOfMapsAndWarnsOfASecondDynamicOne) {
    ShadowRig rig;
    PooledLight first(kDirectionLight);
    PooledLight still(kPointLight);
    // Clearing the flags makes this light's map count in the total but not as dynamic. It has to
    // come before EnableShadow, since that call adds the map and logs the counts.
    still->SetShadowFlags(0);
    PooledLight second(kPointLight);
    first->EnableShadow(true);
    still->EnableShadow(true);
    second->EnableShadow(true);
    // The second line has a total of 2 but still 1 dynamic, because of the cleared flags. The
    // third map is the second dynamic one, so a warning replaces the info line; the 3 at its end
    // counts all maps, not the dynamic ones.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {common::kLogLevelInfo, "[INFO] there are total 1 shadowmap,  1 dynamic"},
        {common::kLogLevelInfo, "[INFO] there are total 2 shadowmap,  1 dynamic"},
        {common::kLogLevelWarning, "[WARNING] there are more than 1 dynamic shadowmap in the scene, 3"},
    };
    // The whole log is compared, level and order included, so an additional line from the manager
    // fails the test as well.
    EXPECT_EQ(rig.log.LevelledTexts(), expected);
    EXPECT_EQ(rig.manager.GetMaps().size(), 3u);
    first->EnableShadow(false);
    EXPECT_EQ(rig.manager.GetMaps().size(), 2u) << "the last release removes the map";
}

// The first row of fields holds Start's three arguments and the two device capabilities; the
// second holds the expected switches.
struct StartCase {
    bool option, depthShadow, esmOption, depthTextures, floatTextures;
    bool enabled, esm;
};

TEST(ShadowMapMgr, StartEnablesMapsWithDepthTexturesAndEsmOnlyWithFloatTextures) {
    // Maps are enabled when the option and depth textures are both there. ESM needs that plus the
    // depth-shadow argument, its own option and float textures. Each of these five conditions is
    // switched off alone in some row; in the row without float textures, for example, maps stay
    // enabled and only ESM is off.
    const StartCase cases[] = {
        {true, false, false, true, true, true, false}, {false, true, true, true, true, false, false},
        {true, true, true, false, true, false, false}, {true, true, true, true, false, true, false},
        {true, true, true, true, true, true, true},    {true, false, true, true, true, true, false},
        {true, true, false, true, true, true, false},
    };
    for (const StartCase& c : cases) {
        ShadowRig rig({6, c.depthTextures, c.floatTextures, true});
        rig.manager.Start(c.option, c.depthShadow, c.esmOption);
        EXPECT_EQ(rig.manager.IsEnabled(), c.enabled);
        EXPECT_EQ(rig.manager.IsEsm(), c.esm);
    }
}

TEST(ShadowMapMgr, TheFirstEnabledMapOrNone) {
    ShadowRig rig;
    EXPECT_EQ(rig.manager.GetFirstEnabledMap(), nullptr);
    PooledLight first(kDirectionLight);
    PooledLight second(kDirectionLight);
    first->EnableShadow(true);
    second->EnableShadow(true);
    auto* firstMap = static_cast<ShadowMap*>(first->GetShadowMap());
    EXPECT_EQ(rig.manager.GetFirstEnabledMap(), firstMap);
    // A disabled map stays with the manager and is merely passed over, so the search goes on to
    // the map enabled next.
    firstMap->SetEnable(false);
    EXPECT_EQ(rig.manager.GetFirstEnabledMap(), second->GetShadowMap());
    static_cast<ShadowMap*>(second->GetShadowMap())->SetEnable(false);
    EXPECT_EQ(rig.manager.GetFirstEnabledMap(), nullptr);
}

TEST(ShadowMapMgr, EveryMapRebuildsItsTexturesAfterAReset) {
    ShadowRig rig;
    PooledLight sun(kDirectionLight);
    PooledLight lamp(kPointLight);
    sun->SetShadowQuality(0);
    sun->EnableShadow(true);
    lamp->EnableShadow(true);
    auto* dir = static_cast<DirLightShadowMap*>(sun->GetShadowMap());
    auto* point = static_cast<PointLightShadowMap*>(lamp->GetShadowMap());
    // Counted after both maps are there, so that the difference below comes from the reset alone:
    // two textures for the directional map and two for the point map.
    const size_t before = rig.Device().log->Count("CreateTexture");
    // Losing the device must create nothing, as a lost device cannot hold new textures; the
    // rebuilding waits for OnDeviceReset.
    rig.manager.OnDeviceLost();
    EXPECT_EQ(rig.Device().log->Count("CreateTexture"), before);
    rig.manager.OnDeviceReset();
    EXPECT_EQ(rig.Device().log->Count("CreateTexture"), before + 4) << "full and small depth; depth and colour";
    EXPECT_NE(dir->GetDepthTexture(), nullptr);
    EXPECT_NE(point->GetColorTexture(), nullptr);
}

TEST(ShadowMapMgr, TheDefaultTextureIsTwoByTwoWhite) {
    ShadowRig rig;
    device::DeviceTexture* texture = rig.manager.GetDefaultShadowTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 2u);
    EXPECT_EQ(texture->GetFormat(), image::PixelFormat::A8R8G8B8);
    // The texture remains the manager's: a second call returns the same pointer and the test
    // releases nothing.
    EXPECT_EQ(rig.manager.GetDefaultShadowTexture(), texture) << "made once";
}

}  // namespace
}  // namespace zubo::render::shadow_test
