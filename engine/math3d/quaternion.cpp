/*
 * Converts a rotation matrix to a quaternion, and maps between rotation vectors and quaternions by
 * exponential and logarithm.
 */
#include "engine/math3d/quaternion.h"

#include <cmath>

#include "engine/math3d/matrix4.h"

namespace zubo::math3d {

template <typename T>
_Quaternion<T> _Quaternion<T>::FromRotationMatrix(const _Matrix4<T>& matrix) {
    const auto& m = matrix.m;
    const T trace = m[0][0] + m[1][1] + m[2][2];
    _Quaternion q;
    // In each branch s is four times the component taken from the square root, picked so that the
    // divisor stays well away from 0. The identity has trace 3, so s = 4 and w = 1; a half turn
    // about x has the diagonal 1, -1, -1, so s = 4 and x = 1.
    if (trace > T(0)) {
        const T s = std::sqrt(trace + T(1)) * T(2);
        q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, s / T(4)};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const T s = std::sqrt(T(1) + m[0][0] - m[1][1] - m[2][2]) * T(2);
        q = {s / T(4), (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s};
    } else if (m[1][1] > m[2][2]) {
        const T s = std::sqrt(T(1) + m[1][1] - m[0][0] - m[2][2]) * T(2);
        q = {(m[0][1] + m[1][0]) / s, s / T(4), (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
    } else {
        const T s = std::sqrt(T(1) + m[2][2] - m[0][0] - m[1][1]) * T(2);
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / T(4), (m[0][1] - m[1][0]) / s};
    }
    q.Normalize();
    return q;
}

// The header declares this instantiation extern, so it has to be emitted here.
template class _Quaternion<float>;

_Quaternion<float> QuaternionExp(const _Vector3<float>& v) {
    const float angle = v.Length();
    const float s = std::sin(angle);
    // Avoids 0 / 0 at v = 0. A v of (π/2, 0, 0) gives (1, 0, 0, 0), a half turn: the rotation is
    // by 2|v|.
    const float k = std::fabs(s) < kNearTolerance ? 1.0f : s / angle;
    return {v.x * k, v.y * k, v.z * k, std::cos(angle)};
}

_Quaternion<float> QuaternionLog(const _Quaternion<float>& q) {
    // Keeps acos inside its domain when rounding has pushed |w| past 1.
    if (std::fabs(q.w) < 1.0f) {
        const float angle = std::acos(q.w);
        const float s = std::sin(angle);
        if (std::fabs(s) >= kNearTolerance) {
            const float k = angle / s;
            return {q.x * k, q.y * k, q.z * k, 0.0f};
        }
    }
    return {q.x, q.y, q.z, 0.0f};
}

}  // namespace zubo::math3d
