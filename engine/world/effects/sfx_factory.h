#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/utils/critical_section.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/sfx/sfx_frame_time_control.h"

namespace zubo::common {
class AsyncData;
}

namespace zubo::render {
class ICameraBase;
class IRenderer;
}  // namespace zubo::render

namespace zubo::world {

class SfxBase;

// The road from an effect file's name to a running group effect: it builds the group from the shared
// description, names it "sfx_N" and keeps every live effect it made until the effect is destroyed; it
// falls back to the world's fallback effect once, and owns the effects' frame-time control and their
// 2D camera. Process-wide, never destroyed. Main thread.
class SfxFactory final : public ISfxFactory {
public:
    // A fallback effect plays with the loop setting of its description.
    static constexpr uint32_t kFallbackFlags = 2;

    static SfxFactory& Instance();

    // The world's creation: generator flag off.
    ISfxBase* CreateSfx(const char* path, uint32_t flags) override;
    // Nothing of the effect unit needs a reset: false.
    // SfxCache's Take and Put.
    ISfxBase* TakeCachedSfx(const char* path) override;
    void CacheSfx(ISfxBase* effect) override;
    bool ResetEffectState() override { return false; }
    uint32_t GetType() override { return kObjectKindEffect; }
    const char* GetTypeName() const { return "Sfx"; }
    // The effect of the file, its node hung under the node.
    bool LoadUnder(SpaceNode& node, const char* path, utils::IXmlDoc& entry) override;
    // The kinds' creators, and once the renderer and the game are there, the 2D camera and the
    // frame-time control's registration.
    bool Start() override;
    void Step() override { MarkFrame(); }
    void Clear() override { DestroyAll(); }
    void DumpMemory(utils::IXmlDoc& world) override { DumpMemInfo(world); }

    // Loads the description now; null when neither it nor the fallback gives an effect.
    SfxBase* CreateSfx(const char* name, bool generatorFlag, uint32_t flags);
    // Null for a resource that is not loaded effect data (logged when it is effect data).
    SfxBase* CreateSfxFromData(common::AsyncData* resource, bool generatorFlag, uint32_t flags);
    // Composite effects are not supported: logged, null.
    SfxBase* CreateCompositeSfx(const char* name);
    void Register(SfxBase* effect);
    void Unregister(SfxBase* effect);
    bool IsLive(SfxBase* effect);
    size_t GetLiveCount();
    // A copy of the live effects in the set's order.
    std::vector<SfxBase*> GetLiveEffects();
    // Logs the effects still alive and releases them, then gives the 2D camera back.
    void DestroyAll();
    // After the global effect render level changed: groups re-evaluate their members, then every live
    // effect hears of the change.
    void ApplyRenderLevel();
    void MarkFrame() { frameFlag = true; }
    bool GetFrameFlag() const { return frameFlag; }
    // "SfxMgr" with "mem_size" in MiB: live effects, the pools and the description data.
    void DumpMemInfo(utils::IXmlDoc& document);

    SfxFrameTimeControl& GetTimeControl() { return timeControl; }
    render::ICameraBase* Get2DCamera() const { return camera2D; }

private:
    SfxFactory() = default;
    ~SfxFactory() = default;

    void Create2DCamera(render::IRenderer& renderer);

    std::set<SfxBase*> liveSet;
    common::CriticalSection lock;
    SfxFrameTimeControl timeControl;
    int32_t nameCounter = 0;
    const std::string namePrefix = "sfx";
    bool frameFlag = false;
    bool timeControlRegistered = false;
    render::ICameraBase* camera2D = nullptr;
    render::IRenderer* cameraOwner = nullptr;
};

}  // namespace zubo::world
