#pragma once

#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_motion.h"

namespace zubo::world {

// A scale that moves along a vector or follows one curve per axis over the clock's cycle.
class TrackScale final : public TrackBase {
public:
    // The floor of a scale whose every axis came to zero.
    static constexpr float kSmallestScale = 0.00001f;

    TrackScale() : TrackBase(kScale) {}

    bool InitFromSfxData(const SfxTrackBaseData& description, int32_t flag) override;
    bool SetParams(const TrackParams& params) override;
    void ComputePose() override;
    bool IsStatic() const override;

private:
    // The clock's time as a fraction of one cycle (there and back for ping-pong); 0 without a length.
    float CycleFraction() const;

    Vector3 start{1.0f, 1.0f, 1.0f};
    Vector3 direction;
    TrackMotion motion;
    math3d::Curve curves[3];
    bool curveMode = false;
    bool pingPong = false;
};

}  // namespace zubo::world
