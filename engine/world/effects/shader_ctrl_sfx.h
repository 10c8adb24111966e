#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/world/effects/model_control_sfx.h"
#include "engine/world/sfx/sfx_mtl_variables.h"

namespace zubo::render {
class ITechnique;
}

namespace zubo::world {

// Drives shader parameters of the model that carries it (kind 18): the uniforms and macros of its
// description on the model's material group through controller 2 every frame, optionally one of the
// model's post-process passes switched on and fed its own variables, a technique, and the model's own
// post-processing. With a smooth-shutdown time, a shut-down effect plays its smooth sets over that time
// before it ends. Without "IsParamRestore" the last values stay on the model. Main thread.
class ShaderCtrlSfx final : public ModelControlSfx {
public:
    static constexpr size_t kTechniqueField = 256;

    ShaderCtrlSfx() : ModelControlSfx(18) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    // Off with a target and no smooth shutdown restores it.
    void SetActive(bool on) override;
    void Restart() override;
    // With a smooth-shutdown time and not directly: shutting down over that time, the model kept.
    void Shutdown(bool directly) override;
    void SetState(int32_t newState) override;
    void ReleaseResources() override;
    // Ignored while a smooth shutdown may still run, so the group's clock cannot end it early.
    void OnExpire() override;
    void UpdateFrame() override;
    uint32_t GetMemSize() const override;

    bool IsApplied() const { return applied; }
    float GetWindowTime() const { return windowTime; }

private:
    ~ShaderCtrlSfx() override;

    void RestoreTarget() override;
    void EnterSmoothShutdown();
    void Bind(ISfxHostModel& model, bool withPass);
    void ApplyOn(ISfxHostModel& model, bool withPass, float fraction, bool smooth, float alphaScale);
    void ResetOn(ISfxHostModel& model, bool withPass);
    void ReleaseTechnique();

    uint8_t transparentMode = 0;
    bool isParamRestore = true;
    uint32_t postProcessKind = 0;
    bool postProcessActiveCtrl = true;
    bool postProcessAffectChild = false;
    bool alphaAffectSubsfx = false;
    uint32_t postProcessEnable = 0;
    char techniqueName[kTechniqueField] = {};
    render::ITechnique* technique = nullptr;
    SfxMtlVariables shader;
    SfxMtlVariables postProcess;
    SfxMtlVariables shaderSmooth;
    SfxMtlVariables postProcessSmooth;
    float smoothShutdownTime = 0.0f;
    float windowStart = 0.0f;
    float windowTime = 0.0f;
    bool applied = false;
    // Something was set on the target since the last restore.
    bool touched = false;
};

}  // namespace zubo::world
