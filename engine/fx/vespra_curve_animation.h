#pragma once

#include <cstdint>

#include "engine/fx/vespra_counted.h"
#include "engine/fx/vespra_curve_data.h"
#include "engine/utils/ref_ptr.h"

namespace Vespra {

class Archive;

// A curve a material animates over time; the concrete kinds evaluate the curve data.
class CurveAnimation : public Counted {
public:
    static constexpr uint32_t kPlaying = 1;
    static constexpr uint32_t kLooping = 2;
    static constexpr uint32_t kPlaysWhenLoaded = 4;

    // Four floats of the curve at that time.
    virtual void Evaluate(float time, float value[4]) = 0;
    // Seconds of curve data.
    virtual float GetDuration() const = 0;

    // While playing: the value at the time, clamped to the duration, then the step is taken; past
    // the duration a looping animation starts over and any other stops.
    void Update(float step);
    // The time, then the flags.
    void Serialize(Archive& archive);

    float value[4] = {};
    uint32_t flags = kPlaysWhenLoaded;
    float time = 0.0f;
    // The time of the last advance; negative before the first.
    float lastTime = -1.0f;
    zubo::RefPtr<CurveData> data;
};

// Makes the render side's kind of animation, which evaluates curve data.
using CurveAnimationMaker = zubo::RefPtr<CurveAnimation> (*)();

}  // namespace Vespra
