/*
 * Steps a playing curve animation and archives its clock and flags, but not its curve data.
 */
#include "engine/fx/vespra_curve_animation.h"

#include <algorithm>

#include "engine/fx/vespra_archive.h"

namespace Vespra {

void CurveAnimation::Update(float step) {
    const float duration = GetDuration();
    // The negated test also turns away a NaN duration.
    if (!(duration > 0.0f) || (flags & kPlaying) == 0) {
        return;
    }
    time = std::min(time, duration);
    Evaluate(time, value);
    time += step;
    if (time > duration) {
        if ((flags & kLooping) != 0) {
            // The overshoot is dropped: with duration 2, time 1.9 and step 0.3 the next update
            // evaluates at 0, not 0.2.
            time = 0.0f;
        } else {
            flags &= ~kPlaying;
        }
    }
}

void CurveAnimation::Serialize(Archive& archive) {
    archive.SerializeFloat(time);
    archive.SerializeInt(flags);
}

}  // namespace Vespra
