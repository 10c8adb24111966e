/*
 * Implements rotations as quaternions: building them from a matrix or an axis and angle,
 * multiplying and inverting them, and blending between two. Matrix conversion goes through Mat4,
 * whose decomposition removes the scale first. slerp uses a polynomial in place of trigonometric
 * calls and takes the shorter arc, while squad nests three exact interpolations that keep the
 * signs as given. Apart from the methods that normalise, unit length is up to the caller.
 */
#include "engine/mirel2d/mirel/math/quaternion.h"

#include <cmath>

#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/math_constants.h"

namespace mirel2d {
namespace {

float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The components are summed without normalising, so the length of the result depends on the
// weights.
Quaternion Weighted(float a, const Quaternion& q1, float b, const Quaternion& q2) {
    return Quaternion(a * q1.x + b * q2.x, a * q1.y + b * q2.y, a * q1.z + b * q2.z, a * q1.w + b * q2.w);
}

// The exact spherical interpolation of squad, not normalised.
Quaternion Interpolate(const Quaternion& q1, const Quaternion& q2, float t) {
    const float c = Dot(q1, q2);
    // Rounding can push the dot product of unit quaternions past 1, where acos has no value. Equal
    // or opposite inputs end here too.
    if (std::fabs(c) >= 1.0f) {
        return q1;
    }
    const double omega = std::acos(static_cast<double>(c));
    const float s = static_cast<float>(std::sqrt(1.0 - static_cast<double>(c) * c));
    constexpr float kSineThreshold = 1e-05f;
    // s is the sine of the angle between the inputs and the divisor of both weights below.
    if (std::fabs(s) <= kSineThreshold) {
        return q1;
    }
    const float r1 = static_cast<float>(std::sin((1.0 - t) * omega)) / s;
    const float r2 = static_cast<float>(std::sin(t * omega)) / s;
    return Weighted(r1, q1, r2, q2);
}

// The polynomial's ratio for the square of a weight.
float SlerpRatio(float squared, float versHalfTheta) {
    // Evaluated from the innermost term outwards. At squared = 1 the last factor is 0 and the
    // ratio is exactly 1.
    float ratio = 0.0000440917108f * versHalfTheta;
    ratio = -0.00158730159f + (squared - 16.0f) * ratio;
    ratio = 0.0333333333f + ratio * (squared - 9.0f) * versHalfTheta;
    ratio = -0.333333333f + ratio * (squared - 4.0f) * versHalfTheta;
    return 1.0f + ratio * (squared - 1.0f) * versHalfTheta;
}

}  // namespace

Quaternion::Quaternion(const Mat4& m) { createFromRotationMatrix(m, this); }

Quaternion::Quaternion(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }

const Quaternion& Quaternion::identity() {
    // Created on the first call, so it can be used from static initialisers in other source files.
    static const Quaternion kIdentity(0.0f, 0.0f, 0.0f, 1.0f);
    return kIdentity;
}

// The success flag is not passed on; dst keeps its old value if the matrix has a column of almost
// no length.
void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst) { m.getRotation(dst); }

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    // A quaternion holds half the angle. A quarter turn about z gives half = 0.785 and the result
    // (0, 0, 0.7071, 0.7071).
    const double half = static_cast<double>(angle * 0.5f);
    const float sine = static_cast<float>(std::sin(half));
    const Vec3 unit = axis.getNormalized();
    *dst = Quaternion(unit.x * sine, unit.y * sine, unit.z * sine, static_cast<float>(std::cos(half)));
}

void Quaternion::conjugate() {
    x = -x;
    y = -y;
    z = -z;
}

Quaternion Quaternion::getConjugated() const { return Quaternion(-x, -y, -z, w); }

bool Quaternion::inverse() {
    // The squared length. For (0, 0, 0, 2) it is 4, and the inverse has w = 2 * 0.25 = 0.5.
    const float n = Dot(*this, *this);
    if (n == 1.0f) {
        conjugate();
        return true;
    }
    // Applied to the squared length, so it refuses lengths below about 0.001; normalize() tests
    // the length itself and accepts smaller ones.
    if (n < kFloatSmall) {
        return false;
    }
    const float reciprocal = 1.0f / n;
    *this = Quaternion(-x * reciprocal, -y * reciprocal, -z * reciprocal, w * reciprocal);
    return true;
}

Quaternion Quaternion::getInversed() const {
    Quaternion q(*this);
    q.inverse();
    return q;
}

void Quaternion::multiply(const Quaternion& q) { multiply(*this, q, this); }

// The order matters: the product rotates by b first and then by a. dst may be a or b, because the
// result is complete before it is assigned.
void Quaternion::multiply(const Quaternion& a, const Quaternion& b, Quaternion* dst) {
    *dst = Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

void Quaternion::normalize() {
    float n = Dot(*this, *this);
    if (n == 1.0f) {
        return;
    }
    n = static_cast<float>(std::sqrt(static_cast<double>(n)));
    if (n < kFloatSmall) {
        return;
    }
    *this = Quaternion(x / n, y / n, z / n, w / n);
}

Quaternion Quaternion::getNormalized() const {
    Quaternion q(*this);
    q.normalize();
    return q;
}

float Quaternion::toAxisAngle(Vec3* axis) const {
    // Brings w into the range acos expects; the angle returned lies between 0 and two pi.
    const Quaternion q = getNormalized();
    *axis = Vec3(q.x, q.y, q.z).getNormalized();
    return 2.0f * static_cast<float>(std::acos(static_cast<double>(q.w)));
}

// A straight blend: between the ends the result is shorter than unit length for differing unit
// inputs, so normalise it where that matters.
void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    if (t == 0.0f) {
        *dst = q1;
    } else if (t == 1.0f) {
        *dst = q2;
    } else {
        *dst = Weighted(1.0f - t, q1, t, q2);
    }
}

// Expects unit quaternions; t runs from 0 to 1.
void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    if (t == 0.0f || q1 == q2) {
        *dst = q1;
        return;
    }
    if (t == 1.0f) {
        *dst = q2;
        return;
    }
    const float cosTheta = Dot(q1, q2);
    // q and -q are the same rotation. A negative dot product flips q1, which keeps the blend on
    // the shorter arc.
    float alpha = cosTheta >= 0.0f ? 1.0f : -1.0f;
    const float halfY = 1.0f + alpha * cosTheta;
    // Splits t into a share of the halfway rotation (f1) and a share of the nearer end. t = 0.25
    // gives f1 = 0.5, f2a = 0.5 and f2b = 0; t = 0.75 gives f1 = 0.5, f2a = 0 and f2b = 0.5.
    float f2b = t - 0.5f;
    float u = std::fabs(f2b);
    float f2a = u - f2b;
    f2b += u;
    u += u;
    float f1 = 1.0f - u;
    float halfSecHalfTheta = 1.09f - (0.476537f - 0.0903321f * halfY) * halfY;
    // One Newton step refines the estimate of 1 / sqrt(2 * halfY), avoiding a square root.
    halfSecHalfTheta *= 1.5f - halfY * halfSecHalfTheta * halfSecHalfTheta;
    const float versHalfTheta = 1.0f - halfY * halfSecHalfTheta;
    const float ratio1 = SlerpRatio(f1 * f1, versHalfTheta);
    const float ratio2 = SlerpRatio(u * u, versHalfTheta);
    f1 *= ratio1 * halfSecHalfTheta;
    f2a *= ratio1;
    f2b *= ratio2;
    alpha *= f1 + f2a;
    const float beta = f1 + f2b;
    Quaternion result = Weighted(alpha, q1, beta, q2);
    // First-order normalisation, good only near unit length: a squared length of 1.002 gives a
    // factor of 0.999.
    const float correction = 1.5f - 0.5f * Dot(result, result);
    *dst = Weighted(correction, result, 0.0f, result);
}

void Quaternion::squad(const Quaternion& q1, const Quaternion& q2, const Quaternion& s1, const Quaternion& s2, float t,
                       Quaternion* dst) {
    // The last weight is 0 at both ends, so the curve starts at q1 and finishes at q2. It peaks at
    // 0.5 for t = 0.5, where s1 and s2 pull hardest.
    const Quaternion q = Interpolate(q1, q2, t);
    const Quaternion s = Interpolate(s1, s2, t);
    *dst = Interpolate(q, s, 2.0f * t * (1.0f - t));
}

Quaternion Quaternion::operator*(const Quaternion& q) const {
    Quaternion result;
    multiply(*this, q, &result);
    return result;
}

}  // namespace mirel2d
