#pragma once

#include <numbers>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/vector3.h"

// Rotation builders and the cubic Bezier point of the motion tracks; 3x3 rotations with three rows,
// a product a * b applying a first.
namespace zubo::math3d {

// Description angles are degrees; tracks turn in radians.
inline constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// Rows X, Y and the normalised forward Z, X = normalised hint x Z; a hint (nearly) parallel to the
// forward gives way to the world axis along the forward's smallest component.
Matrix3 Matrix3FromDirection(const Vector3& forward, const Vector3& upHint);
// The roll about Z, then the basis whose Z is the direction (a zero direction counts as +Z).
Matrix3 MakeRotationFromDirection(const Vector3& direction, float roll);
// The axis must be of unit length.
Matrix3 MakeAxisAngleRotation(const Vector3& axis, float angle);
Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);

}  // namespace zubo::math3d
