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

}  // namespace zubo::math3d
