/*
 * Declares a four-component float vector with its short operations inline. It treats w like the
 * other three components throughout, in arithmetic, length and comparison. The in-place and static
 * forms go through the value operators, and the vectormath templates use those same operators for
 * normalizing.
 */
#pragma once

#include <cstdint>

namespace mirel2d {

// A 4D vector in single precision.
class Vec4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Starts at 0, unlike the w of a Quaternion, which starts at 1.
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // The vector from p1 to p2.
    constexpr Vec4(const Vec4& p1, const Vec4& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z), w(p2.w - p1.w) {}
    constexpr Vec4(const Vec4&) = default;
    constexpr Vec4& operator=(const Vec4&) = default;

    // r, g, b, a of a packed 0xRRGGBBAA colour, each over 255.
    static Vec4 fromColor(uint32_t color);

    void set(float newX, float newY, float newZ, float newW) { *this = Vec4(newX, newY, newZ, newW); }
    // The difference covers w too, so two points with w = 1 give a vector with w = 0.
    void set(const Vec4& p1, const Vec4& p2) { *this = Vec4(p1, p2); }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f && w == 1.0f; }

    void add(const Vec4& v) { *this = *this + v; }
    // dst may be v1 or v2, since the sum is complete before it is stored.
    static void add(const Vec4& v1, const Vec4& v2, Vec4* dst) { *dst = v1 + v2; }
    void subtract(const Vec4& v) { *this = *this - v; }
    static void subtract(const Vec4& v1, const Vec4& v2, Vec4* dst) { *dst = v1 - v2; }
    void scale(float s) { *this = *this * s; }
    void negate() { *this = -*this; }
    void clamp(const Vec4& min, const Vec4& max);
    // Every component of min must be at most that of max, w included.
    static void clamp(const Vec4& v, const Vec4& min, const Vec4& max, Vec4* dst);

    // The w term counts: (3, 4, 0, 1) has a squared length of 26, not 25.
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    static float dot(const Vec4& v1, const Vec4& v2) { return v1.dot(v2); }
    float lengthSquared() const { return dot(*this); }
    float length() const;
    float distanceSquared(const Vec4& v) const { return Vec4(*this, v).lengthSquared(); }
    float distance(const Vec4& v) const { return Vec4(*this, v).length(); }
    // A vector shorter than 2e-37 is left as it is.
    void normalize();
    // Returns a changed copy; a zero vector comes back as zero.
    Vec4 getNormalized() const;
    // Unsigned, in radians; the lengths of the inputs cancel out.
    static float angle(const Vec4& v1, const Vec4& v2);

    Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vec4& operator+=(const Vec4& v) { return *this = *this + v; }
    Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vec4& operator-=(const Vec4& v) { return *this = *this - v; }
    Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    Vec4& operator*=(float s) { return *this = *this * s; }
    // Divides w as well, so (2, 4, 6, 2) / 2 is (1, 2, 3, 1). A zero s is not checked.
    Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
    // Exact comparison: 0 equals -0, and NaN equals nothing.
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }

    // Defined in vec4.cpp, as a class cannot hold a complete object of its own type while being
    // declared.
    static const Vec4 ZERO;
    static const Vec4 ONE;
};

// Forwards to the member operator, so both operand orders give the same result.
inline Vec4 operator*(float s, const Vec4& v) { return v * s; }

}  // namespace mirel2d
