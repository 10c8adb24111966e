#pragma once

#include "engine/math3d/matrix4.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// Euler angles are (x, y, z) in radians about those axes, combined in the order YZX:
// the rotation part is Ry(y) * Rz(z) * Rx(x) with row-vector elementary rotations.

// Only the upper-left 3x3 is written; the rest stays as in the identity.
_Matrix4<float> EulerYZXToMatrix(const _Vector3<float>& angles);
_Vector3<float> MatrixToEulerYZX(const _Matrix4<float>& m);
_Quaternion<float> EulerYZXToQuaternion(const _Vector3<float>& angles);
_Vector3<float> QuaternionToEulerYZX(const _Quaternion<float>& q);
// Heading and elevation of a direction: (0, atan2(-z, x), atan2(y, sqrt(x^2 + z^2))), computed in
// double precision.
_Vector3<float> DirectionToEulerYZX(const _Vector3<float>& direction);

// The numbered axis orders of track files and the animation code: 1 XYZ, 2 YZX, 3 ZXY, 4 XZY,
// 5 YXZ, 6 ZYX, the row-vector product of the axis rotations in that sequence. Another order
// leaves the upper 3x3 of out as it was; the fourth column and the translation row always
// become those of the identity.
void EulerToMatrix(float x, float y, float z, _Matrix4<float>& out, int order);
// The rotation of EulerToMatrix over the identity.
_Quaternion<float> EulerToQuaternion(float x, float y, float z, int order);

}  // namespace zubo::math3d
