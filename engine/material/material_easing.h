#pragma once

#include <cstdint>

namespace zubo::render {

// Easing types 0 to 40 name the easing table; any other type makes a key's segment a cubic Bézier.

// Easing function `type` at elapsed time t from begin by change over duration, with the constants
// material curves use (exponential "in" offset 0.001, elastic period 3 × duration and amplitude
// 0.001); 0 for a type outside the table.
double MaterialEase(int32_t type, double t, double begin, double change, double duration);

// out[i] = ease(t, from[i], to[i] - from[i], duration); four zeros for a type outside the table.
void EaseVector4(int32_t type, float t, const float from[4], const float to[4], float duration, float out[4]);

// The value of a curve segment at fraction f from `from` to `to`: eased when the arriving key's
// type is in the table, otherwise the cubic Bézier over (from, leave, arrive, to).
double CurveSegmentValue(int32_t type, double f, double from, double leave, double arrive, double to);

}  // namespace zubo::render
