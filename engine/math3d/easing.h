#pragma once

#include <cstdint>

#include "engine/math3d/curve_types.h"

namespace zubo::curve {

inline constexpr uint32_t kEasingModeCount = 41;
inline constexpr uint32_t kNoEasingMode = 0xFFFFFFFFu;

// The index of an easing name ("linear", "inQuad", ... "outInBounce"; exact case), or
// kNoEasingMode when the name is not in the table.
uint32_t EasingModeFromName(const char* name);

// The optional constants of Penner's equations; zeros give his defaults.
struct EasingConstants {
    // Share of the change that the exponential "in" takes off after its start.
    double expoInOffset = 0.0;
    // The elastic period as a multiple of the duration; 0 gives 0.3 (0.45 for in-out).
    double elasticPeriod = 0.0;
    // The elastic amplitude; 0, or one below the change, gives the change itself.
    double elasticAmplitude = 0.0;
};

// Easing function `mode` of Penner's equations at elapsed time t, from start value b by the
// change c over duration d. A zero duration has already arrived: b + c. An unknown mode gives 0.
double Ease(int32_t mode, double t, double b, double c, double d);
// The same with the given constants.
double Ease(int32_t mode, double t, double b, double c, double d, const EasingConstants& constants);

// Each channel eased from start to end; (0, 0, 0, 0) for an unknown mode (-1 included).
C_Vector4 EvaluateEasing(int32_t mode, float t, const C_Vector4& start, const C_Vector4& end, float d);

}  // namespace zubo::curve
