/*
 * Checks what the renderer hands to its surroundings, with recording back ends standing in for a
 * graphics device. One test sets the process-wide shadow options, starts the renderer and reads
 * back what reached the registered shadow map manager. The other binds thread contexts and
 * compares the back ends' record with the renderer's own answers. Both build the device owner,
 * then the target manager, then the renderer, because the later objects take references to the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/d3d_device.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/render_options.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "recording_back_ends.h"

namespace zubo::render {
namespace {

// Notes the switches the renderer's start hands over.
class StartedShadowMaps final : public IShadowMapMgr {
public:
    StartedShadowMaps() { SetShadowMapMgr(this); }
    ~StartedShadowMaps() override { SetShadowMapMgr(nullptr); }
    void Start(bool map, bool depth, bool esm) override {
        // A bool promotes to int in to_string, so each switch becomes one digit: true, true, false
        // is noted as "110".
        starts.push_back(std::to_string(map) + std::to_string(depth) + std::to_string(esm));
    }
    IShadowMap* CreateShadowMap(uint32_t, LightBase*) override { return nullptr; }
    void RenderShadowMaps() override {}
    void SetRenderSkip(bool) override {}
    void EnableShadowMap(bool, bool, bool) override {}

    std::vector<std::string> starts;
};

// Sets the process-wide shadow options for one test and puts the defaults back however it ends.
struct ShadowOptions {
    ShadowOptions(bool map, bool depth, bool esm) { Set(map, depth, esm); }
    ~ShadowOptions() { Set(false, false, false); }
    static void Set(bool map, bool depth, bool esm) {
        const RenderOptions& options = GetRenderOptions();
        options.enableShadowMap.value = map;
        options.enableDepthShadow.value = depth;
        options.enableEsm.value = esm;
    }
};

TEST(RendererStartOptions, TheShadowOptionsReachTheShadowMapsOnceTheDeviceIsMade) {
    // The options must be set before Init runs, and the manager must be registered by then.
    // Reverse destruction takes the renderer down before the manager unregisters itself.
    ShadowOptions options(true, true, false);
    StartedShadowMaps shadows;
    auto owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<testing::RecordingBackEnds>());
    RenderTargetMgr targets(*owner);
    Renderer renderer(*owner, targets);
    EXPECT_TRUE(shadows.starts.empty());
    RenderMode mode;
    mode.width = 64;
    mode.height = 64;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    EXPECT_EQ(shadows.starts, std::vector<std::string>{"110"});
    renderer.Shutdown();
}

TEST(RendererThreadContext, ScriptsBindTheCallingThreadsContextAndAskForRebinds) {
    auto ends = std::make_unique<testing::RecordingBackEnds>();
    // The reference is taken before the move; the object itself stays where it is and now belongs
    // to the device owner.
    testing::RecordingBackEnds& backEnds = *ends;
    D3DDevice owner(DeviceOwnerSettings{}, std::move(ends));
    RenderTargetMgr targets(owner);
    Renderer renderer(owner, targets);
    renderer.SetThreadContext(3);
    EXPECT_EQ(backEnds.made->back(), "context 3");
    EXPECT_EQ(renderer.GetThreadContext(), 3);
    renderer.SetThreadContext(0);
    EXPECT_EQ(renderer.GetThreadContext(), 0);
    // Binding a context, even back to 0, does not ask for a rebind; the per-frame switch does.
    EXPECT_FALSE(renderer.NeedsContextRebind());
    renderer.SetPerFrameForceThreadContext(true);
    EXPECT_TRUE(renderer.NeedsContextRebind());
    renderer.SetPerFrameForceThreadContext(false);
    EXPECT_FALSE(renderer.NeedsContextRebind());
}

}  // namespace
}  // namespace zubo::render
