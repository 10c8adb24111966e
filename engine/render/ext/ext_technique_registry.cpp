/*
 * Maps type numbers to technique extensions and drives them through a frame. RegisterAll fills the
 * map, Get hands a kind out after initialising it and testing the device, and DrawPass turns a
 * render pass into a fixed list of types and renders the registered ones. The map holds plain
 * pointers, so shutdown uninitialises the kinds and forgets them without deleting. The water kinds
 * and the decal start-up come in through setters, which must run before RegisterAll for it to see
 * them.
 */
#include "engine/render/ext/ext_technique_registry.h"

#include <span>
#include <utility>

#include "engine/render/ext/emphasize_technique.h"
#include "engine/render/ext/ext_technique.h"
#include "engine/render/ext/glow_technique.h"
#include "engine/render/ext/outline_technique.h"
#include "engine/render/ext/plane_shadow_technique.h"
#include "engine/render/ext/pre_pass_technique.h"
#include "engine/render/ext/target_ext_technique.h"
#include "engine/render/ext/xray_technique.h"
#include "engine/render/scene_context.h"
#include "engine/utils/log_front.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::render {
namespace {

// Function-local, so the slot exists whenever a caller first sets it, even during static
// initialisation elsewhere.
std::function<void()>& DecalManagerInit() {
    static std::function<void()> init;
    return init;
}

struct WaterKinds {
    ExtTechnique* simple = nullptr;
    ExtTechnique* advanced = nullptr;
};

WaterKinds& Water() {
    static WaterKinds kinds;
    return kinds;
}

utils::ZuboConfigItem<bool> g_enableShadowPlane("render", "EnableShadowPlane", false, utils::kUndocumentedOption);

constexpr uint32_t kPrePassKinds[] = {kExtTechPrePass};
constexpr uint32_t kXRayKinds[] = {kExtTechXRay};
// The order within a list is the draw order: pre-depth, then outline, then planar shadow.
constexpr uint32_t kAfterOpaqueKinds[] = {kExtTechPreDepth, kExtTechOutline, kExtTechPlaneShadow};
constexpr uint32_t kEmphasizeKinds[] = {kExtTechEmphasize};
constexpr uint32_t kGlowAndHaloKinds[] = {kExtTechGlow, kExtTechHalo};
constexpr uint32_t kTargetKinds[] = {kExtTechSmoothOutline, kExtTechScreenSpaceOutline, kExtTechScreenSpaceSolidOutline,
                                     kExtTechForegroundBypass};

std::span<const uint32_t> PassKinds(ExtPass pass) {
    switch (pass) {
        case ExtPass::PrePass:
            return kPrePassKinds;
        case ExtPass::XRay:
            return kXRayKinds;
        case ExtPass::AfterOpaque:
            return kAfterOpaqueKinds;
        case ExtPass::Emphasize:
            return kEmphasizeKinds;
        case ExtPass::GlowAndHalo:
            return kGlowAndHaloKinds;
        case ExtPass::PostProcessTargets:
            return kTargetKinds;
    }
    // A value outside the cases above gets an empty span, so DrawPass draws nothing for it.
    return {};
}

}  // namespace

ExtTechniqueRegistry& ExtTechniqueRegistry::Instance() {
    static ExtTechniqueRegistry registry;
    return registry;
}

void ExtTechniqueRegistry::SetDecalManagerInit(std::function<void()> init) { DecalManagerInit() = std::move(init); }

void ExtTechniqueRegistry::SetWaterKinds(ExtTechnique* simple, ExtTechnique* advanced) {
    Water() = WaterKinds{simple, advanced};
}

// Keyed by the number the kind itself reports, so a second kind of the same type takes the first
// one's place.
void ExtTechniqueRegistry::Register(ExtTechnique& kind) { kinds[kind.GetType()] = &kind; }

void ExtTechniqueRegistry::RegisterAll() {
    Register(GlowTechnique::Instance());
    Register(HaloTechnique::Instance());
    Register(OutlineTechnique::Instance());
    Register(XRayTechnique::Instance());
    Register(ShadowOnPlaneShaderTechnique::Instance());
    Register(PrePassTechnique::Instance());
    for (ExtTechnique* water : {Water().simple, Water().advanced}) {
        if (water != nullptr) {
            Register(*water);
        }
    }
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
    if (Water().simple != nullptr) {
        Water().simple->Init();
    }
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
    // A kind whose Init fails stays registered, and while it remains uninitialised the next Get
    // tries Init again.
    if (!kind->IsInitialised() && !kind->Init()) {
        common::LogError("ExtTechnique %s init failed.", kind->GetName());
        return nullptr;
    }
    // kAnyDevice short-circuits here, so the capability test is not run for it.
    if (checkMode == kAnyDevice || kind->CheckCaps()) {
        return kind;
    }
    if (checkMode == kDeviceMustMeet) {
        common::LogWarning("ExtTechnique %s exceed the device caps.", kind->GetName());
        return nullptr;
    }
    if (checkMode == kFallBack) {
        // The kind itself has just failed, so the walk starts at its fallback. With a chain A, B,
        // C where only C passes, C is returned.
        for (ExtTechnique* next = kind->GetFallback(); next != nullptr; next = next->GetFallback()) {
            if (next->CheckCaps()) {
                return next;
            }
        }
        return nullptr;
    }
    // Reached with a check mode outside the three constants, such as 3, where a failed capability
    // test is ignored.
    return kind;
}

bool ExtTechniqueRegistry::IsInitialised(uint32_t type) const {
    const ExtTechnique* kind = Find(type);
    return kind != nullptr && kind->IsInitialised();
}

void ExtTechniqueRegistry::SetPlaneShadowBlend(bool on) { ShadowOnPlaneShaderTechnique::Instance().SetBlend(on); }

void ExtTechniqueRegistry::SetSmoothOutlineDepthTest(bool on) { SmoothOutline::Instance().SetUseDepthTexture(on); }

void ExtTechniqueRegistry::DrawPass(ExtPass pass, ISceneContext& scene) {
    auto* view = dynamic_cast<SceneContext*>(&scene);
    if (view == nullptr) {
        return;
    }
    for (uint32_t type : PassKinds(pass)) {
        ExtTechnique* kind = Find(type);
        // The option is read on each draw, so switching it takes effect at the next pass without
        // registering again.
        if (kind != nullptr && (type != kExtTechPlaneShadow || g_enableShadowPlane.value)) {
            kind->Render(*view);
        }
    }
}

void ExtTechniqueRegistry::BeginFrameAll() {
    // The map is ordered, so kinds begin the frame by ascending type number, not by registration
    // order.
    for (auto& [type, kind] : kinds) {
        kind->BeginFrame();
    }
}

void ExtTechniqueRegistry::ShutdownAll() {
    for (auto& [type, kind] : kinds) {
        // Uninit has to run before the map is emptied, because the loop finds the kinds through
        // it. Afterwards Find gives null for every type until kinds are registered again.
        kind->Uninit();
    }
    kinds.clear();
}

}  // namespace zubo::render
