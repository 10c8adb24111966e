#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/world/effects/model_control_sfx.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::render {
class ITechnique;
}

namespace zubo::world {

// Recolours the model that carries it while it plays (kind 17): a colour and alpha from a curve on the
// model's materials through their controller 2, optionally another technique, and the model's glow
// (extra technique 1) and halo (2) passes with their colours and strength. Attached models take the
// colour too unless told not to. Leaving the active state restores the model and keeps it; shutdown,
// release and a detach that cuts the effect from the model restore and forget it. Main thread.
class MtlCtrlSfx final : public ModelControlSfx {
public:
    static constexpr uint32_t kGlowPass = 1;
    static constexpr uint32_t kHaloPass = 2;
    static constexpr size_t kTechniqueField = 256;

    MtlCtrlSfx() : ModelControlSfx(17) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    // Off with a target restores it.
    void SetActive(bool on) override;
    // Read every frame: false turns the glow pass off at the next one.
    void EnableGlow(bool on) override { glow = on; }
    void ReleaseResources() override;
    void UpdateFrame() override;
    uint32_t GetMemSize() const override;

    bool IsGlowOn() const { return glow; }
    bool IsTechniqueApplied() const { return techniqueApplied; }
    render::ITechnique* GetTechnique() const { return technique; }
    const char* GetTechniqueName() const { return techniqueName; }

private:
    ~MtlCtrlSfx() override;

    void RestoreTarget() override;
    void ApplyModelControl(ISfxHostModel& model, float u);
    void ApplyGlow(ISfxHostModel& model, float u);
    void ApplyHalo(ISfxHostModel& model, float u);
    void ReleaseTechnique();

    math3d::ColorCurve color;
    math3d::ColorCurve haloColor;
    math3d::ColorCurve glowColor;
    math3d::Curve glowness;
    uint8_t transparentMode = 0;
    bool useSrcColor = false;
    bool modelCtrl = true;
    bool glow = false;
    bool glowCtrl = false;
    bool haloCtrl = false;
    bool switchEffect = false;
    bool affectChildren = true;
    char techniqueName[kTechniqueField] = {};
    render::ITechnique* technique = nullptr;
    bool techniqueApplied = false;
    // Something was set on the target since the last restore.
    bool touched = false;
};

}  // namespace zubo::world
