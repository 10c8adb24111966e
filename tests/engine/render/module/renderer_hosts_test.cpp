// What the technique, effect and draw hosts answer of the renderer's settings.
#include <gtest/gtest.h>

#include <memory>

#include "engine/material/material_mgr.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/module/renderer_draw_host.h"
#include "engine/render/module/renderer_techniques.h"
#include "engine/render/render_options.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

// Checks that RendererTechniques, asked both as technique host and as effect host, and
// RendererDrawHost answer with the present settings of one Renderer. Two further answers come from
// process-wide state: the configuration document and the material manager's quality level. The
// tests change a value and ask the same hosts again, so an answer copied at construction would
// fail. Those that change process-wide state end on the value they began with.
struct HostsFixture {
    DeviceOwnerSettings settings;
    D3DDevice owner{settings, std::make_unique<DeviceBackEnds>()};
    RenderTargetMgr targets{owner};
    Renderer renderer{owner, targets};
    // No device: the hosts' default textures are not looked at here.
    TextureMgr textures{TextureServices{}};
    RendererTechniques techniques{renderer, textures};
    RendererDrawHost drawHost{renderer, textures};
};

TEST(RendererHosts, AnswerTheRenderersQualityDebugModeHdrAndFlushSwitch) {
    struct Case {
        int32_t quality;
        bool boost;
        uint32_t debugMode;
        bool hdr;
        bool flush;
        // The quality, plus 5 with the boost: quality 2 boosted gives 7, and quality 3 without it
        // gives 3.
        int32_t shadingLevel;
    };
    // The rows take the HDR and flush switches through all four combinations, so a host that mixed
    // up the two would fail.
    const Case cases[] = {{1, false, 0, false, false, 1},
                          {2, true, 4, true, true, 7},
                          {0, true, 6, false, true, 5},
                          {3, false, 1, true, false, 3}};
    HostsFixture fixture;
    ITechniqueHost& techniqueHost = fixture.techniques;
    IEffectHost& effectHost = fixture.techniques;
    // One fixture serves all rows. Each row sets all five values, so nothing carries over from the
    // row before.
    for (const Case& c : cases) {
        fixture.renderer.SetQualityBoost(c.boost);
        fixture.renderer.SetRenderQuality(c.quality);
        fixture.renderer.SetDebugMode(c.debugMode);
        fixture.renderer.SetHdrPipelineMacrosEnable(c.hdr);
        fixture.renderer.SetFlushTransparentDrawCall(c.flush);
        EXPECT_EQ(techniqueHost.GetShadingLevel(), c.shadingLevel) << c.quality << " " << c.boost;
        // The effect host gives the plain quality even when boosted: 2 in the row whose shading
        // level is 7.
        EXPECT_EQ(effectHost.GetRenderQuality(), c.quality);
        EXPECT_EQ(techniqueHost.GetDebugViewMode(), static_cast<int32_t>(c.debugMode));
        EXPECT_EQ(fixture.drawHost.GetShaderDebugMode(), static_cast<int32_t>(c.debugMode));
        EXPECT_EQ(effectHost.IsHdrPipelineOn(), c.hdr);
        EXPECT_EQ(fixture.drawHost.GetForceFlush(), c.flush);
    }
}

TEST(RendererHosts, TheEffectCacheBehaviourIsTheConfigurationsOption) {
    HostsFixture fixture;
    ITechniqueHost& host = fixture.techniques;
    EXPECT_EQ(host.GetEffectCacheBehaviorOption(), 0U) << "no configuration";
    // The first document has no render element, so the option falls back to 0 as it does without a
    // configuration.
    const std::pair<const char*, uint32_t> table[] = {{"<zubo/>", 0},
                                                      {"<zubo><render EffectCacheBehavior='15'/></zubo>", 15},
                                                      {"<zubo><render EffectCacheBehavior='3'/></zubo>", 3}};
    for (const auto& [text, behavior] : table) {
        utils::XmlDocHandle config;
        ASSERT_TRUE(config.LoadBuffer(text, std::char_traits<char>::length(text)));
        // The document is passed by pointer and ends with this pass of the loop, so the host is
        // asked before the pass is over.
        SetRenderConfigDocument(&config);
        EXPECT_EQ(host.GetEffectCacheBehaviorOption(), behavior) << text;
    }
    // The last document is gone by now, so the pointer is cleared before anything asks for the
    // configuration again.
    SetRenderConfigDocument(nullptr);
}

// Techniques find the targets their "RenderTarget" annotation names through the renderer, and are built at
// the material manager's effect quality.
TEST(RendererHosts, TechniquesReachThePipelinesTargetsAndTheMaterialManagersQuality) {
    HostsFixture fixture;
    ITechniqueHost& techniqueHost = fixture.techniques;
    IEffectHost& effectHost = fixture.techniques;
    // The lookup is the renderer itself, seen through its interface. It exists even without a
    // pipeline, and then finds no target.
    EXPECT_EQ(techniqueHost.GetPostProcessTargets(), static_cast<IPostProcessTargetLookup*>(&fixture.renderer));
    EXPECT_EQ(techniqueHost.GetPostProcessTargets()->FindTarget("[BlendBuffer]"), nullptr) << "no pipeline";
    EXPECT_EQ(techniqueHost.GetShaderQualityLevel(), 2) << "until the scripts set one";
    // Ends on 2, the level found above, so later tests of the process see the same starting value.
    for (int32_t level : {0, 3, 2}) {
        MaterialMgr::Instance().SetQualityLevel(level);
        EXPECT_EQ(techniqueHost.GetShaderQualityLevel(), level);
        EXPECT_EQ(effectHost.GetEffectQualityLevel(), level);
    }
}

}  // namespace
}  // namespace zubo::render
