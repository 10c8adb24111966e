/*
 * Builds the surroundings the shadow tests share: a recording device with chosen capabilities,
 * real target and texture managers on it, and a shadow-map manager installed globally together
 * with a log. Lights created afterwards reach that manager through the global, so a rig must exist
 * before a light enables its shadow and must outlive it. As the manager and the log are global,
 * only one rig can be in use at a time.
 */
#pragma once

#include <memory>

#include "engine/render/d3d_device.h"
#include "engine/render/light_base.h"
#include "engine/render/light_pool.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/shadow/shadow_map_mgr.h"
#include "engine/render/texture/texture_mgr.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/support/recording_log.h"

namespace zubo::render::shadow_test {

// What the device reports to the shadow maps.
struct DeviceKind {
    uint32_t apiKind = 6;
    bool depthTextures = true;
    bool floatTextures = true;
    bool packedDepthStencil = true;
};

// A shadow-map manager installed for the lights, over a recording device with real targets and
// textures.
class ShadowRig {
public:
    explicit ShadowRig(const DeviceKind& kind = {}) {
        auto ends = std::make_unique<testing::RecordingBackEnds>();
        // Taken before the back ends are moved into the owner; the shared list is how Device()
        // still reaches the recording device.
        devices = ends->devices;
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::move(ends));
        RenderMode mode;
        mode.width = 640;
        mode.height = 480;
        // A constructor cannot use gtest's ASSERT macros, which return from the function, so a
        // failure is only recorded here.
        EXPECT_TRUE(owner->Create(nullptr, false, mode));
        device::DeviceCaps& caps = Device().Caps();
        caps.SetFurtherFlag(device::kCapDepthTextures, kind.depthTextures);
        caps.SetFurtherFlag(device::kCapFloatTextures, kind.floatTextures);
        caps.SetFlag(device::kCapPackedDepthStencil, kind.packedDepthStencil);
        Device().GetAdapters().apiKind = kind.apiKind;
        targets = std::make_unique<RenderTargetMgr>(*owner);
        textures = std::make_unique<TextureMgr>(TextureServices{owner->GetDevice()});
        manager.SetServices({targets.get(), textures.get()});
        common::SetEngineLog(&log);
        SetShadowMapMgr(&manager);
    }
    ~ShadowRig() {
        // The globals are cleared before the members they point to go. Shutdown runs here, while
        // the targets and textures handed to the manager are still alive.
        SetShadowMapMgr(nullptr);
        common::SetEngineLog(nullptr);
        manager.Shutdown();
    }
    testing::RecordingDevice& Device() { return *devices->front(); }

    testing::RecordingLog log;
    std::shared_ptr<std::vector<testing::RecordingDevice*>> devices;
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<TextureMgr> textures;
    ShadowMapMgr manager;
};

// A light of the pool, given back (with its maps) when the test ends.
struct PooledLight {
    explicit PooledLight(uint32_t kind) : light(LightPool::Instance().CreateLight(kind)) {}
    ~PooledLight() { light->Release(); }
    LightBase* operator->() const { return light; }
    LightBase* light;
};

}  // namespace zubo::render::shadow_test
