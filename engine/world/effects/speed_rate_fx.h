#pragma once

#include "engine/world/effects/control_sfx_base.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

// Changes how fast time runs while it plays (kind 16): the game's time scale on its channel 1, or the
// animation rate of the model the effect sits on, along a curve over the effect's life. It runs on its
// own clock, the effects' frame time without channel 1, so its own slow motion never slows it. Every way
// out of the active state gives the rate 1.0 back. Main thread.
class SpeedRateFx final : public ControlSfxBase {
public:
    // The game's scale channel the effect owns.
    static constexpr int32_t kTimeScaleChannel = 1;

    SpeedRateFx() : ControlSfxBase(16) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Restart() override;
    void Shutdown(bool directly) override;
    void ReleaseResources() override { ApplyRate(1.0f); }
    void UpdateFrame() override;
    uint32_t GetMemSize() const override;

    float GetOwnClock() const { return ownClock; }

private:
    ~SpeedRateFx() override = default;

    // A rate below 0 or not finite is 0: the game pauses, it never runs backwards.
    void ApplyRate(float rate);

    bool globalControl = true;
    float ownClock = 0.0f;
    math3d::Curve speedRate;
};

}  // namespace zubo::world
