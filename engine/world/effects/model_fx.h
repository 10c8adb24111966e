#pragma once

#include <cstdint>

#include "engine/world/effects/sfx_base.h"
#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_mtl_variables.h"
#include "engine/world/sfx/smooth_controller.h"

namespace zubo::world {

class ISfxModel;

// A model shown as part of an effect (kind 4): scaled, faded and tinted over the effect's life, its
// animations kept in step with the effect clock and its sprite texture stepped through "SprTrans".
class ModelFx final : public SfxBase {
public:
    // Channels whose animations follow the effect.
    static constexpr uint32_t kChannels[] = {1, 2, 4};

    ModelFx() : SfxBase(4) {}

    void SetRenderBias(int8_t bias) override;
    void SetObjectFlag(uint8_t flag) override;
    void EnablePostProcess(bool on) override;
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Restart() override;
    void Shutdown(bool directly) override;
    void SetState(int32_t newState) override;
    void SetFrameRate(float rate) override;
    void SetCurTime(float seconds) override;
    void OnRenderLevelChanged(int32_t level) override;
    void SetMode2D(bool on) override;
    void SetForegroundBypass(bool on) override;
    uint32_t GetMemSize() const override;
    void OnLoopRestart() override;
    void ReleaseResources() override;
    void UpdateFrame() override;
    bool IsRenderable() override;

    Model* GetSubModel() const override;
    ISfxModel* GetModelHandle() const { return model; }
    uint32_t GetChannelFlags() const { return channelFlags; }
    uint32_t GetAnimationIndex() const { return animIndex; }

private:
    ~ModelFx() override;
    void UpdateBoundingBox();
    // Render type 0: the curves' alpha and colour on channel 2; false once the smooth stop ended it.
    bool ApplyCurveLooks(float u);
    void StepSpriteTexture(float u);

    ISfxModel* model = nullptr;
    uint32_t channelFlags = 0;
    uint32_t animIndex = 0;
    uint8_t transparentMode = 0;
    int32_t sprWorkMode = 0;
    float sprSpeedRate = 1.0f;
    // The description's material components, which outlive the effect.
    const EffectComponent* shader = nullptr;
    const EffectComponent* postProcess = nullptr;
    // The running copy of the shader component, which the model's material set takes.
    SfxMtlVariables shaderVariables;
    uint32_t postProcessKind = 0;
    int32_t renderType = 1;
    math3d::Curve scale;
    math3d::Curve alpha;
    math3d::ColorCurve color;
    SmoothController smooth;
    float lastFrameRate = 1.0f;
};

}  // namespace zubo::world
