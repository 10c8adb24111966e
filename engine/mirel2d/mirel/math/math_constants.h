#pragma once

namespace mirel2d {

// The smallest length or determinant the math types accept.
inline constexpr float kMathTolerance = 2e-37f;
// Added to the cross magnitude of the angle functions: parallel vectors give atan2 of a non-zero.
inline constexpr float kAngleNudge = 1e-37f;
inline constexpr float kFloatSmall = 1.0e-6f;
inline constexpr float kFloatEpsilon = 1.1920929e-07f;
inline constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace mirel2d
