/*
 * A two-component vector template with componentwise arithmetic, whose length and normalisation
 * both build on the dot product, and its float alias for the rest of the engine.
 */
#pragma once

#include <cmath>

namespace zubo::math3d {

template <typename T>
class _Vector2 {
public:
    T x = 0, y = 0;

    constexpr _Vector2() = default;
    constexpr _Vector2(T x_, T y_) : x(x_), y(y_) {}

    // There is no range check: every index other than 0 yields y.
    constexpr T& operator[](int i) { return i == 0 ? x : y; }
    constexpr T operator[](int i) const { return i == 0 ? x : y; }

    void Set(T x_, T y_) {
        x = x_;
        y = y_;
    }

    T Dot(const _Vector2& v) const { return x * v.x + y * v.y; }
    T LengthSquared() const { return Dot(*this); }
    // The root is taken in double precision and narrowed afterwards.
    T Length() const { return static_cast<T>(std::sqrt(static_cast<double>(LengthSquared()))); }

    // Unlike three-component vectors, only exact zeros count.
    bool IsZero() const { return x == T(0) && y == T(0); }

    // Scales to the given length; a zero vector would divide by zero, so it stays zero.
    void Normalize(T length = T(1)) {
        const T current = Length();
        if (current != T(0)) {
            // One factor for both components keeps the direction: (3, 4) with length 10 has
            // current 5 and factor 2, giving (6, 8).
            const T factor = length / current;
            x *= factor;
            y *= factor;
        }
    }

    // u is not clamped, so values outside 0 to 1 extrapolate along the line.
    static _Vector2 Lerp(const _Vector2& a, const _Vector2& b, T u) { return a + (b - a) * u; }

    _Vector2 operator+(const _Vector2& v) const { return {x + v.x, y + v.y}; }
    _Vector2 operator-(const _Vector2& v) const { return {x - v.x, y - v.y}; }
    _Vector2 operator*(const _Vector2& v) const { return {x * v.x, y * v.y}; }
    _Vector2 operator/(const _Vector2& v) const { return {x / v.x, y / v.y}; }
    _Vector2 operator*(T s) const { return {x * s, y * s}; }
    _Vector2 operator-() const { return {-x, -y}; }

    // Exact comparison without a tolerance; a vector holding a NaN is unequal even to itself.
    bool operator==(const _Vector2& v) const = default;
};

}  // namespace zubo::math3d

namespace zubo {
using Vector2 = math3d::_Vector2<float>;
}  // namespace zubo
