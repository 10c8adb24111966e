#pragma once

namespace mirel2d {

// A 2D vector, point or anchor point in single precision.
class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}
    // The vector from p1 to p2.
    constexpr Vec2(const Vec2& p1, const Vec2& p2) : x(p2.x - p1.x), y(p2.y - p1.y) {}
    constexpr Vec2(const Vec2&) = default;
    constexpr Vec2& operator=(const Vec2&) = default;

    void set(float newX, float newY) {
        x = newX;
        y = newY;
    }
    void set(const Vec2& p1, const Vec2& p2) { *this = Vec2(p1, p2); }

    bool isZero() const { return x == 0.0f && y == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f; }

    void add(const Vec2& v) {
        x += v.x;
        y += v.y;
    }
    static void add(const Vec2& v1, const Vec2& v2, Vec2* dst) { *dst = Vec2(v1.x + v2.x, v1.y + v2.y); }
    void subtract(const Vec2& v) {
        x -= v.x;
        y -= v.y;
    }
    static void subtract(const Vec2& v1, const Vec2& v2, Vec2* dst) { *dst = Vec2(v1.x - v2.x, v1.y - v2.y); }
    void scale(float s) {
        x *= s;
        y *= s;
    }
    void negate() {
        x = -x;
        y = -y;
    }
    void clamp(const Vec2& min, const Vec2& max);
    static void clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst);

    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    static float dot(const Vec2& v1, const Vec2& v2) { return v1.dot(v2); }
    // The z of the 3D cross product.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    float lengthSquared() const { return x * x + y * y; }
    float length() const;
    float distanceSquared(const Vec2& v) const { return Vec2(*this, v).lengthSquared(); }
    float distance(const Vec2& v) const { return Vec2(*this, v).length(); }
    // A vector shorter than 2e-37 is left as it is.
    void normalize();
    Vec2 getNormalized() const;
    void smooth(const Vec2& target, float elapsedTime, float responseTime);

    // The unsigned angle between two vectors.
    static float angle(const Vec2& v1, const Vec2& v2);
    // The signed angle from this vector to other; 0 below float epsilon.
    float getAngle(const Vec2& other) const;
    bool equals(const Vec2& v) const;
    bool fuzzyEquals(const Vec2& v, float variance) const;
    // Rotates this about the point.
    void rotate(const Vec2& point, float angle);
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;
    Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) * 0.5f, (y + other.y) * 0.5f); }

    // Lines through A and B and through C and D. s and t, when given, receive the intersection's
    // place along AB and along CD.
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* s = nullptr,
                                float* t = nullptr);
    static bool isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    static bool isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    // The common part of two overlapping segments, per axis, into S and E.
    static bool isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, Vec2* S = nullptr,
                                 Vec2* E = nullptr);
    static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2& operator+=(const Vec2& v) {
        add(v);
        return *this;
    }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2& operator-=(const Vec2& v) {
        subtract(v);
        return *this;
    }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2& operator*=(float s) {
        scale(s);
        return *this;
    }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }
    bool operator<(const Vec2& v) const { return x == v.x ? y < v.y : x < v.x; }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

}  // namespace mirel2d
