#pragma once

#include "engine/fx/vespra_curve_animation.h"

namespace zubo::render {

// The render side's curve animation: up to four channel curves of its curve data, each key
// {time, value, arriving control, leaving control, easing type, three reserved words}.
class MaterialCurveAnimation final : public Vespra::CurveAnimation {
public:
    // The maker the shader-map loader and table copies take.
    static zubo::RefPtr<Vespra::CurveAnimation> Make();

    // Channels 0 to 3 into the components; a single channel fills all four. A channel without
    // keys leaves its component as it is.
    void Evaluate(float time, float value[4]) override;
    // The longest channel from first to last key; -1 without a channel that has keys.
    float GetDuration() const override;
};

}  // namespace zubo::render
