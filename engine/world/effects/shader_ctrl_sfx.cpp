/*
 * Each frame UpdateFrame works out how far the effect is through its life, takes a target model if
 * it has none, binds the technique and the variable sets once per target, and writes the values
 * for that moment to the model and its attached models. The flag applied says that binding is
 * done, touched that there is something to undo, and a completed RestoreTarget clears both. With a
 * smooth-shutdown time, Shutdown and SetState open a closing window in which the smooth sets
 * replace the normal ones.
 */
#include "engine/world/effects/shader_ctrl_sfx.h"

#include <algorithm>
#include <cstring>

#include "engine/render/i_material_group.h"
#include "engine/render/i_technique.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "engine/world/sfx/sfx_controller_params.h"
#include "engine/world/space/drawn_object_services.h"

namespace zubo::world {

ShaderCtrlSfx::~ShaderCtrlSfx() { ReleaseTechnique(); }

bool ShaderCtrlSfx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is tested before the static_cast below, which relies on it.
    if (data == nullptr || data->GetKind() != SfxBaseData::kShaderCtrl || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& described = static_cast<const ShaderCtrlFxData&>(*data);
    transparentMode = described.transparentMode;
    isParamRestore = described.isParamRestore;
    postProcessKind = described.postProcessKind;
    postProcessActiveCtrl = described.postProcessActiveCtrl;
    postProcessAffectChild = described.postProcessAffectChild;
    alphaAffectSubsfx = described.alphaAffectSubsfx;
    postProcessEnable = described.postProcessEnable;
    std::memcpy(techniqueName, described.decalTech, sizeof techniqueName);
    // The copy takes the whole field, so the last byte is forced to zero in case the name fills
    // it.
    techniqueName[kTechniqueField - 1] = '\0';
    // A repeated InitFromData would otherwise lose the reference to the earlier technique.
    ReleaseTechnique();
    render::IRenderer* renderer = EngineRenderer();
    if (techniqueName[0] != '\0' && renderer != nullptr)
        technique = renderer->CreateTechniqueByFullName(techniqueName);
    shader.Assign(described.shader);
    postProcess.Assign(described.modelPostProcess);
    shaderSmooth.Assign(described.shaderSmooth);
    postProcessSmooth.Assign(described.postProcessSmooth);
    smoothShutdownTime = std::max(0.0f, described.smoothShutdownTime);
    gracefulStop = smoothShutdownTime > 0.0f;
    windowStart = windowTime = 0.0f;
    return true;
}

void ShaderCtrlSfx::SetActive(bool on) {
    ControlSfxBase::SetActive(on);
    // With a smooth shutdown the target keeps its values here, because the closing window still
    // plays on it.
    if (!on && GetTarget() != nullptr && !gracefulStop)
        RestoreTarget();
}

void ShaderCtrlSfx::Restart() {
    ControlSfxBase::Restart();
    windowStart = windowTime = 0.0f;
}

void ShaderCtrlSfx::EnterSmoothShutdown() {
    // Read before the state changes: a second request while already shutting down must not start
    // the window again.
    const bool entering = state != kShuttingDown;
    ChangeState(kShuttingDown);
    if (entering && gracefulStop) {
        windowTime = 0.0f;
        // Chosen so that UpdateFrame's formula counts from this moment. With a shutdown time of 2,
        // a life of 10 and curTime 4 this is -4; at curTime 4.5 the window is 2 - (5.5 - 4) = 0.5.
        windowStart = smoothShutdownTime - lifeSpan + curTime;
    }
}

void ShaderCtrlSfx::Shutdown(bool directly) {
    if (gracefulStop && !directly && state != kShutdown) {
        EnterSmoothShutdown();
        return;
    }
    ModelControlSfx::Shutdown(true);
}

void ShaderCtrlSfx::SetState(int32_t newState) {
    if (newState == kShuttingDown)
        EnterSmoothShutdown();
    else
        SfxBase::SetState(newState);
}

void ShaderCtrlSfx::ReleaseResources() {
    ModelControlSfx::ReleaseResources();
    shader.ReleaseTextures();
    postProcess.ReleaseTextures();
    shaderSmooth.ReleaseTextures();
    postProcessSmooth.ReleaseTextures();
    ReleaseTechnique();
}

void ShaderCtrlSfx::ReleaseTechnique() {
    if (technique != nullptr)
        technique->Release();
    technique = nullptr;
}

void ShaderCtrlSfx::OnExpire() {
    if (!gracefulStop)
        ControlSfxBase::OnExpire();
}

void ShaderCtrlSfx::UpdateFrame() {
    ControlSfxBase::UpdateFrame();
    if (!endless) {
        // While windowStart is 0 the window covers the last part of the normal life: with a life
        // of 10 and a shutdown time of 2, curTime 8.5 gives 0.5, so the smooth sets also play when
        // nobody asked for a shutdown. A result outside the window becomes 0, which ends an effect
        // that is shutting down.
        const float w = smoothShutdownTime - ((lifeSpan - curTime) + windowStart);
        windowTime = w >= 0.0f && w <= smoothShutdownTime ? w : 0.0f;
        if (state == kShuttingDown && windowTime <= 0.0f) {
            Shutdown(true);
            return;
        }
    }
    if ((state != kActive && state != kShuttingDown) || !IsRenderable()) {
        if (GetTarget() != nullptr)
            RestoreTarget();
        return;
    }
    if (GetTarget() == nullptr) {
        if (!TakeTarget())
            return;
        // Nothing has been bound on a newly taken model yet.
        applied = false;
    }
    ISfxHostModel& model = *GetTarget();
    // Set before the first change to the model, so that RestoreTarget knows there is something to
    // undo.
    touched = true;
    if (postProcessKind != 0 && postProcessActiveCtrl)
        model.ShowExtTechnique(postProcessKind, true);
    if (!applied) {
        Bind(model, true);
        ForEachAttachedModel(model, false, [this](ISfxHostModel& child) { Bind(child, postProcessAffectChild); });
        applied = true;
    }
    const bool smooth = windowTime > 0.0f;
    // Inside the window the fraction runs along the window, otherwise along the life: 0.5 of a 2
    // second window gives 0.25. A life of 0 gives 0 instead of a division by zero.
    const float fraction = smooth ? windowTime / smoothShutdownTime : (lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f);
    // A hidden model stays bound but gets no values this frame.
    if (!IsShown(model))
        return;
    const float alphaScale = alphaPercent * GetDistanceAlpha();
    ApplyOn(model, true, fraction, smooth, alphaScale);
    ForEachAttachedModel(model, false, [&](ISfxHostModel& child) {
        ApplyOn(child, postProcessAffectChild, fraction, smooth, alphaScale);
    });
    if (postProcessEnable == 1 || postProcessEnable == 2)
        model.EnableSelfPostProcess(postProcessEnable == 1);
}

void ShaderCtrlSfx::Bind(ISfxHostModel& model, bool withPass) {
    if (withPass && postProcessKind != 0 && postProcessActiveCtrl)
        model.ShowExtTechnique(postProcessKind, true);
    if (render::IMaterialGroup* group = model.GetMaterialGroup()) {
        if (render::IMaterialController* controller = group->GetController(kEffectController))
            controller->SetTechnique(technique);
        SfxControllerParams params(*group);
        shader.BindMaterial(params);
        shaderSmooth.BindMaterial(params);
        model.RefreshMaterials();
    }
    ISfxPassTarget* pass = withPass && postProcessKind != 0 ? model.GetExtTechniqueTarget(postProcessKind) : nullptr;
    if (pass != nullptr) {
        postProcess.BindTextures(*pass);
        postProcessSmooth.BindTextures(*pass);
    }
}

void ShaderCtrlSfx::ApplyOn(ISfxHostModel& model, bool withPass, float fraction, bool smooth, float alphaScale) {
    if (render::IMaterialGroup* group = model.GetMaterialGroup()) {
        render::IMaterialController* controller = group->GetController(kEffectController);
        if (controller != nullptr && transparentMode != 0)
            controller->SetTransparentMode(transparentMode);
        SfxControllerParams params(*group);
        (smooth ? shaderSmooth : shader).Apply(fraction, params, alphaScale);
        model.SetDrawnAlone(true);
    }
    // Attached models reach their pass only when postProcessAffectChild is set, since that is what
    // they get as withPass.
    ISfxPassTarget* pass = withPass && postProcessKind != 0 ? model.GetExtTechniqueTarget(postProcessKind) : nullptr;
    if (pass != nullptr)
        (smooth ? postProcessSmooth : postProcess).ApplyTo(fraction, *pass);
}

// Undoes what Bind and ApplyOn did to one model; the pass is switched off only if this effect is
// also what switches it on.
void ShaderCtrlSfx::ResetOn(ISfxHostModel& model, bool withPass) {
    if (render::IMaterialController* controller = EffectController(model))
        controller->Reset(false);
    model.SetDrawnAlone(false);
    if (withPass && postProcessKind != 0 && postProcessActiveCtrl)
        model.ShowExtTechnique(postProcessKind, false);
}

void ShaderCtrlSfx::RestoreTarget() {
    // Once after the changes, not every frame while the effect waits; without "IsParamRestore" the
    // last values stay.
    if (!touched || !isParamRestore)
        return;
    touched = false;
    // The target is used unchecked, so UpdateFrame and SetActive test GetTarget first.
    ISfxHostModel& model = *GetTarget();
    ResetOn(model, true);
    ForEachAttachedModel(model, false, [this](ISfxHostModel& child) { ResetOn(child, postProcessAffectChild); });
    // The next active frame has to bind the sets again.
    applied = false;
    if (postProcessEnable != 0)
        model.EnableSelfPostProcess(true);
}

uint32_t ShaderCtrlSfx::GetMemSize() const {
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(ShaderCtrlSfx) - sizeof(SfxBase)) +
           shader.GetMemSize() + postProcess.GetMemSize() + shaderSmooth.GetMemSize() + postProcessSmooth.GetMemSize();
}

}  // namespace zubo::world
