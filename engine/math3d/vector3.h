#pragma once

#include <cmath>

namespace zubo::math3d {

template <typename T>
class _Matrix4;

// Components within this distance count as equal (and as zero).
inline constexpr float kNearTolerance = 0.0001f;

template <typename T>
inline bool NearlyEqual(T a, T b) {
    const T d = a - b;
    return d >= -static_cast<T>(kNearTolerance) && d <= static_cast<T>(kNearTolerance);
}

// Three components; a point or a direction in the engine's left-handed frame
// (x right, y up, z forward), used as a row vector.
template <typename T>
class _Vector3 {
public:
    T x = 0, y = 0, z = 0;

    constexpr _Vector3() = default;
    constexpr _Vector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    constexpr T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr T operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    void Set(T x_, T y_, T z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    T Dot(const _Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    _Vector3 Cross(const _Vector3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    static void Cross(const _Vector3& a, const _Vector3& b, _Vector3& out) { out = a.Cross(b); }

    T LengthSquared() const { return Dot(*this); }
    // The square root is taken in double precision.
    T Length() const { return static_cast<T>(std::sqrt(static_cast<double>(LengthSquared()))); }

    bool IsZero() const { return NearlyEqual(x, T(0)) && NearlyEqual(y, T(0)) && NearlyEqual(z, T(0)); }
    bool NearlyEquals(const _Vector3& v) const {
        return NearlyEqual(x, v.x) && NearlyEqual(y, v.y) && NearlyEqual(z, v.z);
    }

    // Divides by the length; a zero vector stays zero.
    void Normalize() {
        const T length = Length();
        if (length != T(0)) {
            x /= length;
            y /= length;
            z /= length;
        }
    }
    _Vector3 Normalized() const {
        _Vector3 v = *this;
        v.Normalize();
        return v;
    }

    // An estimate of the length within about 12%: the largest absolute component and a quarter of
    // the other two.
    T FastLength() const {
        const T a = std::fabs(x), b = std::fabs(y), c = std::fabs(z);
        const T largest = a > b ? (a > c ? a : c) : (b > c ? b : c);
        return largest + static_cast<T>(0.25) * (a + b + c - largest);
    }

    static _Vector3 Lerp(const _Vector3& a, const _Vector3& b, T u) { return a + (b - a) * u; }

    // Heading about y, 0 along +z and pi/2 along +x.
    T Yaw() const { return std::atan2(x, z); }
    // Positive when the vector points below the horizon.
    T Pitch() const { return -std::atan2(y, static_cast<T>(std::sqrt(static_cast<double>(x * x + z * z)))); }

    // (x, y, z, 1) times m, divided by the resulting w; returns 1 / w.
    T TransformPoint(const _Matrix4<T>& m);
    // (x, y, z, 1) times m, without the division by w.
    _Vector3 TransformAffine(const _Matrix4<T>& m) const;
    // (x, y, z, 0) times m: the translation is not applied.
    _Vector3 TransformNormal(const _Matrix4<T>& m) const;

    _Vector3 operator+(const _Vector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    _Vector3 operator-(const _Vector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    _Vector3 operator*(const _Vector3& v) const { return {x * v.x, y * v.y, z * v.z}; }
    _Vector3 operator/(const _Vector3& v) const { return {x / v.x, y / v.y, z / v.z}; }
    _Vector3 operator*(T s) const { return {x * s, y * s, z * s}; }
    _Vector3 operator-() const { return {-x, -y, -z}; }
    _Vector3& operator+=(const _Vector3& v) { return *this = *this + v; }
    _Vector3& operator-=(const _Vector3& v) { return *this = *this - v; }
    _Vector3& operator*=(T s) { return *this = *this * s; }

    // Exact component equality; NearlyEquals is the engine's comparison.
    bool operator==(const _Vector3& v) const = default;
};

}  // namespace zubo::math3d

namespace zubo {
using Vector3 = math3d::_Vector3<float>;
}  // namespace zubo
