#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/render/i_ext_technique_lookup.h"
#include "engine/render/i_render_manager.h"

namespace zubo::render {

class ExtTechnique;

// The process-wide registry of technique extensions: one instance of every kind, by type number.
// The renderer drives it as its technique-extension manager and hands its kinds out.
class ExtTechniqueRegistry final : public IRenderManager, public IExtTechniqueLookup {
public:
    // Check modes of Get.
    static constexpr int32_t kAnyDevice = 0;
    static constexpr int32_t kDeviceMustMeet = 1;
    static constexpr int32_t kFallBack = 2;

    static ExtTechniqueRegistry& Instance();

    // The kind's entry is made or replaced.
    void Register(ExtTechnique& kind);
    // Every kind in the renderer's order, the kinds that must be ready at once initialised, then the
    // decal manager.
    void RegisterAll() override;
    // Initialised on first use (null when that fails). Mode 1 answers null for a kind the device does
    // not meet, mode 2 the first kind of its fallback chain the device meets; other modes take any.
    IExtTechnique* Get(uint32_t type, int32_t checkMode) override;
    // The registered kind whatever its state, for the scene drawing; null for an unknown type.
    ExtTechnique* Find(uint32_t type) const;
    bool IsInitialised(uint32_t type) const;
    void SetPlaneShadowBlend(bool on) override;
    void SetSmoothOutlineDepthTest(bool on) override;
    // The planar shadow draws only while `render`/`EnableShadowPlane` is on; scenes other than scene
    // contexts hold no extension items.
    void DrawPass(ExtPass pass, ISceneContext& scene) override;
    void BeginFrameAll();
    // Every kind uninitialised and the registry emptied.
    void ShutdownAll();
    // The renderer's frame is drawn: the kinds start the next one.
    void OnStepsDone() override { BeginFrameAll(); }
    void Shutdown() override { ShutdownAll(); }

    // The decal manager's start-up, run last by RegisterAll; empty runs nothing.
    static void SetDecalManagerInit(std::function<void()> init);
    // The water kinds, made above this library: RegisterAll files them in their place, the simple one
    // initialised at once. Null leaves a kind out.
    static void SetWaterKinds(ExtTechnique* simple, ExtTechnique* advanced);

private:
    std::map<uint32_t, ExtTechnique*> kinds;
};

}  // namespace zubo::render
