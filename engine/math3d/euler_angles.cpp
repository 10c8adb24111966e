#include "engine/math3d/euler_angles.h"

#include <cmath>
#include <numbers>

namespace zubo::math3d {

_Matrix4<float> EulerYZXToMatrix(const _Vector3<float>& angles) {
    const float cx = std::cos(angles.x), sx = std::sin(angles.x);
    const float cy = std::cos(angles.y), sy = std::sin(angles.y);
    const float cz = std::cos(angles.z), sz = std::sin(angles.z);
    _Matrix4<float> out;
    out.SetRow(0, {cy * cz, cx * cy * sz + sx * sy, sx * cy * sz - cx * sy});
    out.SetRow(1, {-sz, cx * cz, sx * cz});
    out.SetRow(2, {sy * cz, cx * sy * sz - sx * cy, sx * sy * sz + cx * cy});
    return out;
}

_Vector3<float> MatrixToEulerYZX(const _Matrix4<float>& matrix) {
    const auto& m = matrix.m;
    const float t = -m[1][0];
    const float halfPi = std::numbers::pi_v<float> / 2;
    const float z = t <= -1.0f ? -halfPi : (t >= 1.0f ? halfPi : std::asin(t));
    // At either pole x and y turn about the same axis, and the general formulas would read
    // angles out of rounding noise: x is taken as 0 and the whole turn goes to y.
    if (t > 0.9999f || t < -0.9999f) {
        return {0.0f, std::atan2(-m[0][2], m[2][2]), z};
    }
    return {std::atan2(m[1][2], m[1][1]), std::atan2(m[2][0], m[0][0]), z};
}

_Quaternion<float> EulerYZXToQuaternion(const _Vector3<float>& angles) {
    return _Quaternion<float>::FromRotationMatrix(EulerYZXToMatrix(angles));
}

_Vector3<float> QuaternionToEulerYZX(const _Quaternion<float>& q) {
    return MatrixToEulerYZX(_Matrix4<float>::FromQuaternion(q));
}

_Vector3<float> DirectionToEulerYZX(const _Vector3<float>& direction) {
    const double x = direction.x, y = direction.y, z = direction.z;
    return {0.0f, static_cast<float>(std::atan2(-z, x)), static_cast<float>(std::atan2(y, std::sqrt(x * x + z * z)))};
}

void EulerToMatrix(float x, float y, float z, _Matrix4<float>& out, int order) {
    using M = _Matrix4<float>;
    const M rx = M::MakeRotationX(x);
    const M ry = M::MakeRotationY(y);
    const M rz = M::MakeRotationZ(z);
    M r = out;
    switch (order) {
        case 1:
            r = rx * ry * rz;
            break;
        case 2:
            r = ry * rz * rx;
            break;
        case 3:
            r = rz * rx * ry;
            break;
        case 4:
            r = rx * rz * ry;
            break;
        case 5:
            r = ry * rx * rz;
            break;
        case 6:
            r = rz * ry * rx;
            break;
        default:
            break;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out.m[i][j] = r.m[i][j];
        }
        out.m[i][3] = 0.0f;
        out.m[3][i] = 0.0f;
    }
    out.m[3][3] = 1.0f;
}

_Quaternion<float> EulerToQuaternion(float x, float y, float z, int order) {
    _Matrix4<float> m;
    EulerToMatrix(x, y, z, m, order);
    return _Quaternion<float>::FromRotationMatrix(m);
}

}  // namespace zubo::math3d
