#include "engine/render/ext/ext_technique_registry.h"

#include <utility>

#include "engine/render/ext/emphasize_technique.h"
#include "engine/render/ext/ext_technique.h"
#include "engine/render/ext/glow_technique.h"
#include "engine/render/ext/outline_technique.h"
#include "engine/render/ext/plane_shadow_technique.h"
#include "engine/render/ext/pre_pass_technique.h"
#include "engine/render/ext/target_ext_technique.h"
#include "engine/render/ext/xray_technique.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

std::function<void()>& DecalManagerInit() {
    static std::function<void()> init;
    return init;
}

}  // namespace

ExtTechniqueRegistry& ExtTechniqueRegistry::Instance() {
    static ExtTechniqueRegistry registry;
    return registry;
}

void ExtTechniqueRegistry::SetDecalManagerInit(std::function<void()> init) { DecalManagerInit() = std::move(init); }

void ExtTechniqueRegistry::Register(ExtTechnique& kind) { kinds[kind.GetType()] = &kind; }

void ExtTechniqueRegistry::RegisterAll() {
    Register(GlowTechnique::Instance());
    Register(HaloTechnique::Instance());
    Register(OutlineTechnique::Instance());
    Register(XRayTechnique::Instance());
    Register(ShadowOnPlaneShaderTechnique::Instance());
    Register(PrePassTechnique::Instance());
    // Water registers here: the simple kind (type 8), then the advanced kind (type 9) that falls back
    // to it. Until they exist Get answers null for both.
    Register(EmphasizeTechnique::Instance());
    Register(SmoothOutline::Instance());
    Register(ForegroundBypassTechnique::Instance());
    Register(ScreenSpaceOutline::Instance());
    Register(ScreenSpaceSolidOutline::Instance());
    Register(PreDepthTechnique::Instance());
    // The kinds the first frames draw with, ready at once.
    ShadowOnPlaneShaderTechnique::Instance().Init();
    PrePassTechnique::Instance().Init();
    PreDepthTechnique::Instance().Init();
    // The simple water, the advanced water's fallback, is initialised here too: Get does not
    // initialise a fallback.
    if (const std::function<void()>& init = DecalManagerInit()) {
        init();
    }
}

ExtTechnique* ExtTechniqueRegistry::Find(uint32_t type) const {
    const auto found = kinds.find(type);
    return found != kinds.end() ? found->second : nullptr;
}

IExtTechnique* ExtTechniqueRegistry::Get(uint32_t type, int32_t checkMode) {
    ExtTechnique* kind = Find(type);
    if (kind == nullptr) {
        return nullptr;
    }
    if (!kind->IsInitialised() && !kind->Init()) {
        common::LogError("ExtTechnique %s init failed.", kind->GetName());
        return nullptr;
    }
    if (checkMode == kAnyDevice || kind->CheckCaps()) {
        return kind;
    }
    if (checkMode == kDeviceMustMeet) {
        common::LogWarning("ExtTechnique %s exceed the device caps.", kind->GetName());
        return nullptr;
    }
    if (checkMode == kFallBack) {
        for (ExtTechnique* next = kind->GetFallback(); next != nullptr; next = next->GetFallback()) {
            if (next->CheckCaps()) {
                return next;
            }
        }
        return nullptr;
    }
    return kind;
}

bool ExtTechniqueRegistry::IsInitialised(uint32_t type) const {
    const ExtTechnique* kind = Find(type);
    return kind != nullptr && kind->IsInitialised();
}

void ExtTechniqueRegistry::SetPlaneShadowBlend(bool on) { ShadowOnPlaneShaderTechnique::Instance().SetBlend(on); }

void ExtTechniqueRegistry::BeginFrameAll() {
    for (auto& [type, kind] : kinds) {
        kind->BeginFrame();
    }
}

void ExtTechniqueRegistry::ShutdownAll() {
    for (auto& [type, kind] : kinds) {
        kind->Uninit();
    }
    kinds.clear();
}

}  // namespace zubo::render
