#pragma once

#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// Euler angles are (x, y, z) in radians about those axes. The numbered orders of track files, the
// animation code and the scripts: 1 XYZ, 2 YZX, 3 ZXY, 4 XZY, 5 YXZ, 6 ZYX, the row-vector product of
// the axis rotations in that sequence (the first axis applied first); 0 names a quaternion.
inline constexpr int kEulerYZX = 2;

// The rotation of the order; the fourth column and the translation row become those of the identity.
// Another order leaves the upper 3x3 of out as it was (the rest still becomes the identity's).
void EulerToMatrix(float x, float y, float z, _Matrix4<float>& out, int order);
inline void EulerToMatrix(const float angles[3], _Matrix4<float>& out, int order) {
    EulerToMatrix(angles[0], angles[1], angles[2], out, order);
}
// The same as a 3x3 block; another order leaves out untouched.
void EulerToMatrix3(float x, float y, float z, Matrix3& out, int order);
// The rotation of EulerToMatrix over the identity, as a quaternion.
_Quaternion<float> EulerToQuaternion(float x, float y, float z, int order);
inline _Quaternion<float> EulerToQuaternion(const float angles[3], int order) {
    return EulerToQuaternion(angles[0], angles[1], angles[2], order);
}

// The angles of a rotation in the order; another order writes nothing. Where the middle angle's sine
// passes 0.9999 either way (gimbal lock) the first angle of the order's other two is taken as 0 and
// the whole turn goes to the second, so that the angles still give the rotation back.
void MatrixToEuler(const _Matrix4<float>& m, float& x, float& y, float& z, int order);
void MatrixToEuler3(const Matrix3& m, float& x, float& y, float& z, int order);
inline void MatrixToEuler(const _Matrix4<float>& m, float angles[3], int order) {
    MatrixToEuler(m, angles[0], angles[1], angles[2], order);
}
void QuaternionToEuler(const _Quaternion<float>& q, float& x, float& y, float& z, int order);

// The YZX order as vectors of angles, the scripts' and the animation nodes' order.
_Matrix4<float> EulerYZXToMatrix(const _Vector3<float>& angles);
_Vector3<float> MatrixToEulerYZX(const _Matrix4<float>& m);
_Quaternion<float> EulerYZXToQuaternion(const _Vector3<float>& angles);
_Vector3<float> QuaternionToEulerYZX(const _Quaternion<float>& q);
// Heading and elevation of a direction: (0, atan2(-z, x), atan2(y, sqrt(x^2 + z^2))), computed in
// double precision.
_Vector3<float> DirectionToEulerYZX(const _Vector3<float>& direction);

// The axis rotations as 3x3 blocks (the rest of the matrix the identity's).
void RotationX3(Matrix3& out, float radians);
void RotationY3(Matrix3& out, float radians);
void RotationZ3(Matrix3& out, float radians);
// The rotation block of a unit quaternion (x, y, z, w).
void QuaternionToMatrix3(const _Quaternion<float>& q, Matrix3& out);

}  // namespace zubo::math3d
