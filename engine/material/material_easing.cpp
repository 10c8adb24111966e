/*
 * Evaluates material curves through curve::Ease with one fixed set of constants, and falls back to
 * a cubic Bézier for segments whose type is outside the table.
 */
#include "engine/material/material_easing.h"

#include "engine/math3d/easing.h"

namespace zubo::render {
namespace {

constexpr curve::EasingConstants kMaterialEasing{
    .expoInOffset = 0.001,
    .elasticPeriod = 3.0,
    .elasticAmplitude = 0.001,
};

bool InTable(int32_t type) { return type >= 0 && static_cast<uint32_t>(type) < curve::kEasingModeCount; }

}  // namespace

double MaterialEase(int32_t type, double t, double begin, double change, double duration) {
    return curve::Ease(type, t, begin, change, duration, kMaterialEasing);
}

void EaseVector4(int32_t type, float t, const float from[4], const float to[4], float duration, float out[4]) {
    for (int i = 0; i < 4; ++i) {
        // Both inputs are read before the write, so out may be the same array as from or to.
        out[i] = static_cast<float>(MaterialEase(type, t, from[i], static_cast<double>(to[i]) - from[i], duration));
    }
}

double CurveSegmentValue(int32_t type, double f, double from, double leave, double arrive, double to) {
    if (InTable(type)) {
        return MaterialEase(type, f, from, to - from, 1.0);
    }
    const double g = 1.0 - f;
    // At f = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
    return g * g * g * from + 3 * f * g * g * leave + 3 * f * f * g * arrive + f * f * f * to;
}

}  // namespace zubo::render
