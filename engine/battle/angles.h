#pragma once

#include "engine/math3d/vector2.h"

namespace zubo::game {

// Angles are radians in single precision wrapped into [0, 2pi).
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kRadiansPerDegree = 0.017453292f;

// A 2x2 matrix, row-major.
struct Matrix2 {
    float m[4];
};

// Into [0, 2pi) by whole turns. An angle that is infinite, or so large that a turn no longer
// changes it, answers 0 with a log line (it would never wrap).
float WrapAngle(float angle);
// |b - a| wrapped into [0, pi]; the same guard as WrapAngle on the difference.
float AngleBetween(float a, float b);
// Direction of the vector in [0, 2pi).
float VectorAngle(const Vector2& v);
// The direction of a travel vector: pi/2 or 3pi/2 when x is within 0.001 of 0 (by the sign of y),
// else the arc tangent, wrapped.
float TravelAngle(const Vector2& v);
// The turn towards desired: 0 within 0.000001 (raw difference), else the rate, positive when
// desired is larger by at most pi or smaller by more than pi.
float SignedTurnRate(float orientation, float desired, float rate);
// Counter-clockwise rotation.
Vector2 RotateVector(const Vector2& v, float angle);
// (cos a, -sin a, sin a, cos a), computed in double precision and stored as single.
Matrix2 RotationMatrix(float angle);

}  // namespace zubo::game
