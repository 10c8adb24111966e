/*
 * Declares a three-component float vector whose short operations are inline. Most in-place and dst
 * forms are written through the value operators, so the arithmetic stands in one place. The
 * vectormath templates rely on lengthSquared, the operators and copying from here.
 */
#pragma once

#include <cstdint>

namespace mirel2d {

// A 3D vector in single precision.
class Vec3 {
public:
    // Public and zero by default, so a fresh Vec3 equals ZERO.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}
    // The vector from p1 to p2.
    constexpr Vec3(const Vec3& p1, const Vec3& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z) {}
    constexpr Vec3(const Vec3&) = default;
    constexpr Vec3& operator=(const Vec3&) = default;

    // r, g, b of a packed 0xRRGGBB colour, each over 255.
    static Vec3 fromColor(uint32_t color);

    void set(float newX, float newY, float newZ) { *this = Vec3(newX, newY, newZ); }
    void set(const Vec3& p1, const Vec3& p2) { *this = Vec3(p1, p2); }
    // Exact tests without tolerance; -0 counts as zero.
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }

    void add(const Vec3& v) { *this = *this + v; }
    // The sum is a finished temporary before the assignment, so dst may be either operand.
    static void add(const Vec3& v1, const Vec3& v2, Vec3* dst) { *dst = v1 + v2; }
    void subtract(const Vec3& v) { *this = *this - v; }
    static void subtract(const Vec3& v1, const Vec3& v2, Vec3* dst) { *dst = v1 - v2; }
    void scale(float s) { *this = *this * s; }
    void negate() { *this = -*this; }
    void clamp(const Vec3& min, const Vec3& max);
    static void clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst);

    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vec3& v1, const Vec3& v2) { return v1.dot(v2); }
    // Order matters: this becomes this x v, and swapping the operands flips the sign.
    void cross(const Vec3& v) { cross(*this, v, this); }
    static void cross(const Vec3& v1, const Vec3& v2, Vec3* dst);
    // Saves the square root when only comparing: a distance below 5 is a squared distance below
    // 25.
    float lengthSquared() const { return dot(*this); }
    float length() const;
    float distanceSquared(const Vec3& v) const { return Vec3(*this, v).lengthSquared(); }
    float distance(const Vec3& v) const { return Vec3(*this, v).length(); }
    // A vector shorter than 2e-37 is left as it is.
    void normalize();
    // Works on a copy, so this vector is unchanged.
    Vec3 getNormalized() const;
    // Moves by elapsedTime / (elapsedTime + responseTime) of the gap: 0.1 and 0.3 cover a quarter
    // of it. An elapsed time of 0 or less changes nothing.
    void smooth(const Vec3& target, float elapsedTime, float responseTime);
    // In radians and without a sign, since it is taken from the length of the cross product.
    static float angle(const Vec3& v1, const Vec3& v2);

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3& operator+=(const Vec3& v) { return *this = *this + v; }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3& operator-=(const Vec3& v) { return *this = *this - v; }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3& operator*=(float s) { return *this = *this * s; }
    // No check for zero: dividing by 0 gives infinities or NaN. vectormath::normalize tests the
    // length before dividing.
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    // Exact per component, so a vector holding NaN is unequal even to itself.
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    // Only declared here, because the class is still incomplete at this point; vec3.cpp defines
    // them.
    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

// Lets the scalar stand on the left, which a member operator cannot offer.
inline Vec3 operator*(float s, const Vec3& v) { return v * s; }

}  // namespace mirel2d
