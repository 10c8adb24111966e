#pragma once

#include "engine/mirel2d/mirel/math/vec3.h"

namespace mirel2d {

class Mat4;

// A rotation as a quaternion; the default is the identity (0, 0, 0, 1).
class Quaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // The rotation of a matrix, through Mat4::getRotation.
    explicit Quaternion(const Mat4& m);
    Quaternion(const Vec3& axis, float angle);

    static const Quaternion& identity();
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);

    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    void set(float newX, float newY, float newZ, float newW) { *this = Quaternion(newX, newY, newZ, newW); }
    void setIdentity() { *this = Quaternion(); }

    void conjugate();
    Quaternion getConjugated() const;
    // False, unchanged, when the squared norm is below 1e-6.
    bool inverse();
    Quaternion getInversed() const;
    // this = this x q (the Hamilton product).
    void multiply(const Quaternion& q);
    static void multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst);
    void normalize();
    Quaternion getNormalized() const;
    // Answers the angle; the axis goes to axis.
    float toAxisAngle(Vec3* axis) const;

    static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    // A polynomial approximation of the spherical interpolation.
    static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    static void squad(const Quaternion& q1, const Quaternion& q2, const Quaternion& s1, const Quaternion& s2, float t,
                      Quaternion* dst);

    Quaternion operator*(const Quaternion& q) const;
    Quaternion& operator*=(const Quaternion& q) {
        multiply(q);
        return *this;
    }
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }
};

}  // namespace mirel2d
