#pragma once

#include "engine/fx/vespra_counted.h"

namespace Vespra {

// A curve a material animates over time; shader maps make the concrete kinds.
class CurveAnimation : public Counted {
public:
    // Four floats of the curve at that time.
    virtual void Evaluate(float time, float value[4]) = 0;
    // Seconds of curve data.
    virtual float GetDuration() const = 0;
};

}  // namespace Vespra
