/*
 * Drives a model's look from curves over the effect's life, then puts the model back. InitFromData
 * copies the description and creates the optional technique. UpdateFrame takes a target when there
 * is none, turns the current time into a life fraction and hands it to the model, glow and halo
 * steps that are enabled. Those steps write to the material controller and to the extra passes.
 * The touched flag, set before the first write, lets RestoreTarget undo everything once and then
 * stay idle.
 */
#include "engine/world/effects/mtl_ctrl_sfx.h"

#include <algorithm>
#include <cstring>

#include "engine/render/i_material_group.h"
#include "engine/render/i_technique.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/hashing.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "engine/world/space/drawn_object_services.h"

namespace zubo::world {
namespace {

// Hashed once for the life of the program.
struct ParamIds {
    uint32_t glowness = common::HashString("Glowness");
    uint32_t glowCol = common::HashString("GlowCol");
    uint32_t useSrcColor = common::HashString("UseSrcColor");
    uint32_t useSrcColorI = common::HashString("UseSrcColorI");
    uint32_t haloCol = common::HashString("HaloCol");
    uint32_t alpha = common::HashString("Alpha");
};

const ParamIds& Ids() {
    static const ParamIds ids;
    return ids;
}

// Unpacks 0xAARRGGBB into red, green, blue, alpha order, each 0 to 1: 0x80FF0000 gives {1, 0, 0,
// 0.502}.
void ToFloats(uint32_t argb, float* rgba) {
    rgba[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>(argb >> 24) / 255.0f;
}

// A colour variable of four floats, or of three where the technique has only those.
void SetColorVector(ISfxPassTarget& target, uint32_t id, uint32_t argb, const char* name) {
    float rgba[4];
    ToFloats(argb, rgba);
    // The three-float fallback drops the alpha.
    if (!target.SetColor(id, rgba, name))
        target.SetVector(id, Vector3(rgba[0], rgba[1], rgba[2]), name);
}

void SetTechniqueOn(ISfxHostModel& model, render::ITechnique* technique) {
    if (render::IMaterialController* controller = ModelControlSfx::EffectController(model))
        controller->SetTechnique(technique);
}

void ResetController(ISfxHostModel& model) {
    if (render::IMaterialController* controller = ModelControlSfx::EffectController(model))
        controller->Reset(false);
    // Cleared even when there is no controller, as the flag belongs to the model.
    model.SetDrawnAlone(false);
}

// A model without a controller is left untouched, drawn-alone flag included. The colour's alpha
// goes out twice: as the controller's own alpha and as the fourth float of the "Alpha" vector,
// which also carries the tint.
void SetColorOn(ISfxHostModel& model, uint32_t argb, uint8_t transparentMode) {
    render::IMaterialController* controller = ModelControlSfx::EffectController(model);
    if (controller == nullptr)
        return;
    float rgba[4];
    ToFloats(argb, rgba);
    controller->SetTransparentMode(transparentMode);
    controller->SetAlpha(rgba[3]);
    controller->SetVector4(Ids().alpha, rgba, "Alpha");
    model.SetDrawnAlone(true);
}

}  // namespace

MtlCtrlSfx::~MtlCtrlSfx() { ReleaseTechnique(); }

bool MtlCtrlSfx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is checked before the base class takes anything in, and it is what makes the
    // downcast below valid.
    if (data == nullptr || data->GetKind() != SfxBaseData::kMtlCtrl || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& described = static_cast<const MtlCtrlFxData&>(*data);
    modelCtrl = described.enableModelCtrl;
    glowCtrl = described.enableGlowCtrl;
    // Starts equal to glowCtrl but can change later through EnableGlow. glowCtrl stays fixed, so
    // ApplyGlow keeps running and can hide the pass.
    glow = described.enableGlowCtrl;
    haloCtrl = described.enableHaloCtrl;
    switchEffect = described.switchEffect;
    useSrcColor = described.useSrcColor;
    transparentMode = described.transparentMode;
    affectChildren = described.affectChildSfx;
    std::memcpy(techniqueName, described.decalTech, std::min(sizeof techniqueName, sizeof described.decalTech));
    // A name that fills the whole field loses its last character to the terminator.
    techniqueName[kTechniqueField - 1] = '\0';
    color = described.color;
    haloColor = described.haloColor;
    glowColor = described.glowColor;
    glowness = described.glowness;
    // A repeated init would otherwise overwrite the pointer and lose the reference. It also leaves
    // null when no new technique is created.
    ReleaseTechnique();
    render::IRenderer* renderer = EngineRenderer();
    if (switchEffect && techniqueName[0] != '\0' && renderer != nullptr)
        technique = renderer->CreateTechniqueByFullName(techniqueName);
    return true;
}

void MtlCtrlSfx::SetActive(bool on) {
    ControlSfxBase::SetActive(on);
    // RestoreTarget dereferences the target, so callers check it first.
    if (!on && GetTarget() != nullptr)
        RestoreTarget();
}

void MtlCtrlSfx::ReleaseResources() {
    ModelControlSfx::ReleaseResources();
    ReleaseTechnique();
}

void MtlCtrlSfx::ReleaseTechnique() {
    if (technique != nullptr)
        technique->Release();
    technique = nullptr;
}

void MtlCtrlSfx::UpdateFrame() {
    ControlSfxBase::UpdateFrame();
    // The target is kept while the effect waits, so a later active frame goes on with the same
    // model.
    if (state == kInactive || state == kShutdown || !IsRenderable()) {
        if (GetTarget() != nullptr)
            RestoreTarget();
        return;
    }
    if (GetTarget() == nullptr) {
        if (!TakeTarget())
            return;
        // A newly taken model has not been given the technique yet.
        techniqueApplied = false;
    }
    ISfxHostModel& model = *GetTarget();
    // 1.5 s into a life of 6 s gives 0.25. A life of zero or less stays at 0, and time past the
    // end holds at 1.
    const float u = std::clamp(lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f, 0.0f, 1.0f);
    // A model that is not shown gets no new values, but earlier ones stay on it and touched still
    // remembers them for the restore.
    if (!IsShown(model))
        return;
    touched = true;
    if (modelCtrl)
        ApplyModelControl(model, u);
    if (glowCtrl)
        ApplyGlow(model, u);
    if (haloCtrl)
        ApplyHalo(model, u);
}

void MtlCtrlSfx::ApplyModelControl(ISfxHostModel& model, float u) {
    // With switchEffect the technique is set again every frame. Without it, null is set once per
    // target.
    if (!techniqueApplied || switchEffect) {
        render::ITechnique* chosen = switchEffect ? technique : nullptr;
        SetTechniqueOn(model, chosen);
        // Attached models take the technique whatever affectChildren says; that flag governs only
        // the colour below.
        ForEachAttachedModel(model, true, [chosen](ISfxHostModel& child) { SetTechniqueOn(child, chosen); });
        techniqueApplied = true;
    }
    const uint32_t c = color.Evaluate(u);
    SetColorOn(model, c, transparentMode);
    if (affectChildren) {
        const uint8_t mode = transparentMode;
        ForEachAttachedModel(model, true, [c, mode](ISfxHostModel& child) { SetColorOn(child, c, mode); });
    }
}

void MtlCtrlSfx::ApplyGlow(ISfxHostModel& model, float u) {
    // Hides the pass on each update while the glow is switched off, without evaluating the curves.
    if (!glow) {
        model.ShowExtTechnique(kGlowPass, false);
        return;
    }
    model.ShowExtTechnique(kGlowPass, true);
    ISfxPassTarget* pass = model.GetExtTechniqueTarget(kGlowPass);
    if (pass == nullptr)
        return;
    pass->SetFloat(Ids().glowness, glowness.Evaluate(u), "Glowness");
    SetColorVector(*pass, Ids().glowCol, glowColor.Evaluate(u), "GlowCol");
    // The same flag goes out under two names, as a bool and as an integer 0 or 1.
    pass->SetBool(Ids().useSrcColor, useSrcColor, "UseSrcColor");
    pass->SetInt(Ids().useSrcColorI, useSrcColor ? 1 : 0, "UseSrcColorI");
}

void MtlCtrlSfx::ApplyHalo(ISfxHostModel& model, float u) {
    model.ShowExtTechnique(kHaloPass, true);
    if (ISfxPassTarget* pass = model.GetExtTechniqueTarget(kHaloPass))
        SetColorVector(*pass, Ids().haloCol, haloColor.Evaluate(u), "HaloCol");
}

void MtlCtrlSfx::RestoreTarget() {
    // Once after the changes, not every frame while the effect waits.
    if (!touched)
        return;
    touched = false;
    ISfxHostModel& model = *GetTarget();
    if (modelCtrl) {
        ResetController(model);
        // Attached models are reset even when affectChildren is off, because they were given the
        // technique too.
        ForEachAttachedModel(model, true, [](ISfxHostModel& child) { ResetController(child); });
        // The target is kept, so the next active frame must apply the technique again.
        techniqueApplied = false;
    }
    // Tests glowCtrl, not glow, so a pass this effect never controlled is left as it was.
    if (glowCtrl)
        model.ShowExtTechnique(kGlowPass, false);
    if (haloCtrl)
        model.ShowExtTechnique(kHaloPass, false);
}

uint32_t MtlCtrlSfx::GetMemSize() const {
    // The size difference adds what lies above SfxBase without counting it twice. Keys cost 8
    // bytes each: 3 + 2 + 2 + 1 keys add 64.
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(MtlCtrlSfx) - sizeof(SfxBase)) +
           8 * static_cast<uint32_t>(color.GetKeyCount() + haloColor.GetKeyCount() + glowColor.GetKeyCount() +
                                     glowness.GetKeyCount());
}

}  // namespace zubo::world
