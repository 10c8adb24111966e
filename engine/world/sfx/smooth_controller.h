#pragma once

#include <cstdint>

#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

// The colour an effect fades in and out with: the start curve over the first seconds after each start,
// the stop curve over the last seconds of its life or after a stop begins. Times are effect seconds.
class SmoothController {
public:
    // The start time is held to the life span, and so is the stop time unless the effect is endless.
    void SetUp(float smoothStart, float smoothStop, float lifeSpan, bool endless);
    void SetCurves(const math3d::ColorCurve& start, const math3d::ColorCurve& stop);
    void Start(float time) { startTime = time; }
    void BeginStop(float time) { stopStartTime = time; }
    bool IsStopFinished(float time) const { return time - stopStartTime > smoothStopTime; }
    // Writes the colour while a fade has something to say and leaves it as it is otherwise; state 2 is
    // shutting down.
    void Evaluate(float time, int32_t state, bool endless, uint32_t& color) const;

    float GetSmoothStartTime() const { return smoothStartTime; }
    float GetSmoothStopTime() const { return smoothStopTime; }
    uint32_t GetKeyCount() const { return static_cast<uint32_t>(startCurve.GetKeyCount() + stopCurve.GetKeyCount()); }

private:
    math3d::ColorCurve startCurve;
    math3d::ColorCurve stopCurve;
    float smoothStartTime = 0.0f;
    float smoothStopTime = 0.0f;
    float stopStartTime = 0.0f;
    float lifeSpan = 0.0f;
    float startTime = 0.0f;
};

}  // namespace zubo::world
