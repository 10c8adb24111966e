#pragma once

#include <cmath>

#include "engine/math3d/vector3.h"

namespace zubo::math3d {

template <typename T>
class _Matrix4;

// A rotation quaternion (x, y, z vector part, w scalar part) in the engine's frame: its matrix
// rows 0 to 2 are GetRight, GetUp and GetForward. The rotating operations expect a unit
// quaternion; nothing normalises it.
template <typename T>
class _Quaternion {
public:
    T x = 0, y = 0, z = 0, w = 1;

    constexpr _Quaternion() = default;
    constexpr _Quaternion(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Component i in the order x, y, z, w.
    constexpr T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr T operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    void Set(T x_, T y_, T z_, T w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }

    T Dot(const _Quaternion& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
    _Quaternion Conjugate() const { return {-x, -y, -z, w}; }

    // The Hamilton product; as a rotation, b * a applies a first.
    _Quaternion operator*(const _Quaternion& b) const {
        return {w * b.x + b.w * x + y * b.z - z * b.y, w * b.y + b.w * y + z * b.x - x * b.z,
                w * b.z + b.w * z + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    _Quaternion operator+(const _Quaternion& b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    _Quaternion operator-(const _Quaternion& b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    _Quaternion operator*(T s) const { return {x * s, y * s, z * s, w * s}; }

    bool NearlyEquals(const _Quaternion& q) const {
        return NearlyEqual(x, q.x) && NearlyEqual(y, q.y) && NearlyEqual(z, q.z) && NearlyEqual(w, q.w);
    }
    bool operator==(const _Quaternion& q) const = default;

    void Normalize() {
        const T length = static_cast<T>(std::sqrt(static_cast<double>(Dot(*this))));
        if (length != T(0)) {
            x /= length;
            y /= length;
            z /= length;
            w /= length;
        }
    }

    // The axis is used as it is, not normalised.
    void SetAxisAngle(const _Vector3<T>& axis, T radians) {
        const T s = std::sin(radians / T(2));
        x = axis.x * s;
        y = axis.y * s;
        z = axis.z * s;
        w = std::cos(radians / T(2));
    }
    // The vector part as stored and 2 acos(w), w limited to [-1, 1].
    void GetAxisAngle(_Vector3<T>& axis, T& radians) const {
        axis = {x, y, z};
        const T c = w > T(1) ? T(1) : (w < T(-1) ? T(-1) : w);
        radians = T(2) * std::acos(c);
    }

    // q (v, 0) conj(q).
    _Vector3<T> RotateVector(const _Vector3<T>& v) const {
        const _Quaternion r = *this * _Quaternion(v.x, v.y, v.z, T(0)) * Conjugate();
        return {r.x, r.y, r.z};
    }

    _Vector3<T> GetRight() const {
        return {T(1) - T(2) * (y * y + z * z), T(2) * (x * y + z * w), T(2) * (x * z - y * w)};
    }
    _Vector3<T> GetUp() const {
        return {T(2) * (x * y - z * w), T(1) - T(2) * (x * x + z * z), T(2) * (y * z + x * w)};
    }
    _Vector3<T> GetForward() const {
        return {T(2) * (x * z + y * w), T(2) * (y * z - x * w), T(1) - T(2) * (x * x + y * y)};
    }

    // Along the shorter arc; ends closer than the threshold are blended linearly; the result is
    // not renormalised.
    static _Quaternion Slerp(const _Quaternion& a, const _Quaternion& b, T u);
    // The rotation part of m (trace branch or largest diagonal element), normalised.
    static _Quaternion FromRotationMatrix(const _Matrix4<T>& m);
};

// Inline: the pose blend calls it for every bone of every layer.
template <typename T>
inline _Quaternion<T> _Quaternion<T>::Slerp(const _Quaternion& a, const _Quaternion& b, T u) {
    T c = a.Dot(b);
    const T sign = c < T(0) ? T(-1) : T(1);
    c *= sign;
    T k0 = T(1) - u;
    T k1 = u;
    if (c < T(0.99999)) {
        // sin((1 - u) w) = sin w cos uw - cos w sin uw: one acos and one sine-cosine pair.
        const T s = std::sqrt(T(1) - c * c);
        const T omega = std::acos(c);
        const T along = u * omega;
        const T sine = std::sin(along);
        const T cosine = std::cos(along);
        k1 = sine / s;
        k0 = cosine - c * k1;
    }
    return a * k0 + b * (k1 * sign);
}

extern template class _Quaternion<float>;

// The unit quaternion of a rotation vector v (angle |v|): (v sin|v| / |v|, cos|v|), the vector part
// left as v where sin|v| is below 0.0001.
_Quaternion<float> QuaternionExp(const _Vector3<float>& v);
// The inverse of QuaternionExp: (x, y, z) acos(w) / sin(acos(w)) with w 0, the vector part left as it
// is where |w| reaches 1 or that sine is below 0.0001.
_Quaternion<float> QuaternionLog(const _Quaternion<float>& q);

}  // namespace zubo::math3d

namespace zubo {
using Quaternion = math3d::_Quaternion<float>;
}  // namespace zubo
