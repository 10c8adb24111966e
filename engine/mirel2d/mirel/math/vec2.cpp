/*
 * Defines the Vec2 constants and the methods too long for the header: clamping, length, angles,
 * rotation and the tests on pairs of lines or segments. Length, normalizing and smoothing are
 * handed to the vectormath templates. The line tests all read the terms LineTerms computes, which
 * tell crossing, coincident and parallel lines apart, and the segment tests build on the line
 * tests.
 */
#include "engine/mirel2d/mirel/math/vec2.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/math/math_constants.h"
#include "engine/mirel2d/mirel/math/vector_math.h"

namespace mirel2d {
namespace {

// (U - R) x (Q - P), the numerators and denominator of the line tests.
float CrossOfLines(const Vec2& P, const Vec2& Q, const Vec2& R, const Vec2& U) {
    // The sign tells which way U - R turns from Q - P: P = R = (0, 0), Q = (1, 0), U = (0, 1)
    // gives 1 * 1 - 0 * 0 = 1. Parallel directions give 0.
    return (U.y - R.y) * (Q.x - P.x) - (Q.y - P.y) * (U.x - R.x);
}

// A pair of equal points has no direction; its zero cross products would otherwise pass for a
// coincident line in isLineOverlap.
bool Degenerate(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    return (A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y);
}

// Both lines' numerators with their denominator; false for a degenerate line.
bool LineTerms(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float& denominator, float& s, float& t) {
    if (Degenerate(A, B, C, D)) {
        return false;
    }
    // Solves A + s (B - A) = C + t (D - C). The terms stay undivided because a zero denominator is
    // itself an answer for the overlap and parallel tests. A (0, 0), B (2, 2), C (0, 2), D (2, 0)
    // give -8, -4 and -4, so s = t = 0.5.
    denominator = CrossOfLines(A, B, C, D);
    s = CrossOfLines(C, D, C, A);
    t = CrossOfLines(A, B, C, A);
    return true;
}

// The common part of [a1, a2] and [b1, b2], each put in order first; false when disjoint.
bool Overlap(float a1, float a2, float b1, float b2, float& start, float& end) {
    const float aLow = std::min(a1, a2);
    const float aHigh = std::max(a1, a2);
    const float bLow = std::min(b1, b2);
    const float bHigh = std::max(b1, b2);
    // Strict, so ranges that only touch still share a point: [0, 2] and [5, 2] give start = end =
    // 2.
    if (aHigh < bLow || bHigh < aLow) {
        return false;
    }
    start = std::max(aLow, bLow);
    end = std::min(aHigh, bHigh);
    return true;
}

}  // namespace

// Constant-initialized through the constexpr constructor, so other files' static initializers can
// already read these values.
const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
const Vec2 Vec2::UNIT_X(1.0f, 0.0f);
const Vec2 Vec2::UNIT_Y(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);

void Vec2::clamp(const Vec2& min, const Vec2& max) { clamp(*this, min, max, this); }

// Each min must not exceed its max, as std::clamp requires. The result is complete before dst is
// written, so dst may be v, as in the member form.
void Vec2::clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst) {
    *dst = Vec2(std::clamp(v.x, min.x, max.x), std::clamp(v.y, min.y, max.y));
}

float Vec2::length() const { return vectormath::length(*this); }

void Vec2::normalize() { vectormath::normalize(*this); }

Vec2 Vec2::getNormalized() const { return vectormath::normalized(*this); }

void Vec2::smooth(const Vec2& target, float elapsedTime, float responseTime) {
    vectormath::smooth(*this, target, elapsedTime, responseTime);
}

// Cross and dot grow alike with the vectors' lengths, so neither needs normalizing. The absolute
// value drops the direction of turn: (1, 0) and (0, 2) give about pi/2 in either order.
float Vec2::angle(const Vec2& v1, const Vec2& v2) {
    const float crossMagnitude = std::fabs(v1.x * v2.y - v1.y * v2.x) + kAngleNudge;
    return static_cast<float>(std::atan2(static_cast<double>(crossMagnitude), static_cast<double>(v1.dot(v2))));
}

// Positive is counterclockwise with y up: (1, 0) to (0, 1) gives pi/2, the reverse -pi/2.
float Vec2::getAngle(const Vec2& other) const {
    const Vec2 a = getNormalized();
    const Vec2 b = other.getNormalized();
    const float angle = static_cast<float>(std::atan2(static_cast<double>(a.cross(b)), static_cast<double>(a.dot(b))));
    return std::fabs(angle) < kFloatEpsilon ? 0.0f : angle;
}

// The tolerance is absolute, not scaled to the coordinates. Equal infinities fail, since their
// difference is NaN.
bool Vec2::equals(const Vec2& v) const {
    return std::fabs(x - v.x) < kFloatEpsilon && std::fabs(y - v.y) < kFloatEpsilon;
}

// Bounds are inclusive, unlike equals, so a variance of 0 accepts identical points.
bool Vec2::fuzzyEquals(const Vec2& v, float variance) const {
    return x - variance <= v.x && v.x <= x + variance && y - variance <= v.y && v.y <= y + variance;
}

void Vec2::rotate(const Vec2& point, float angle) { *this = rotateByAngle(point, angle); }

// Radians, counterclockwise with y up: (2, 1) about (1, 1) by pi/2 has offset (1, 0), which turns
// to (0, 1) and lands at about (1, 2).
Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    const double sine = std::sin(static_cast<double>(angle));
    const double cosine = std::cos(static_cast<double>(angle));
    const double dx = static_cast<double>(x - pivot.x);
    const double dy = static_cast<double>(y - pivot.y);
    return Vec2(pivot.x + static_cast<float>(dx * cosine - dy * sine),
                pivot.y + static_cast<float>(dx * sine + dy * cosine));
}

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* s, float* t) {
    float denominator = 0.0f;
    float sNumerator = 0.0f;
    float tNumerator = 0.0f;
    // Tested before any division; on false, s and t keep the caller's values. Coincident lines are
    // refused as well as parallel ones.
    if (!LineTerms(A, B, C, D, denominator, sNumerator, tNumerator) || denominator == 0.0f) {
        return false;
    }
    if (s != nullptr) {
        *s = sNumerator / denominator;
    }
    if (t != nullptr) {
        *t = tNumerator / denominator;
    }
    return true;
}

bool Vec2::isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float denominator = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
    // With parallel directions, a zero numerator means A - C runs along the lines too, so they
    // coincide. The comparison is exact, without tolerance.
    return LineTerms(A, B, C, D, denominator, s, t) && denominator == 0.0f && (s == 0.0f || t == 0.0f);
}

bool Vec2::isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float denominator = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
    return LineTerms(A, B, C, D, denominator, s, t) && denominator == 0.0f && s != 0.0f && t != 0.0f;
}

bool Vec2::isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0.0f;
    float t = 0.0f;
    // End points count as part of a segment. Collinear segments answer false here even when they
    // share points; isSegmentOverlap covers those.
    return isLineIntersect(A, B, C, D, &s, &t) && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

bool Vec2::isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, Vec2* S, Vec2* E) {
    if (!isLineOverlap(A, B, C, D)) {
        return false;
    }
    // Held locally so that S and E stay untouched unless both axes overlap.
    Vec2 start;
    Vec2 end;
    if (!Overlap(A.x, B.x, C.x, D.x, start.x, end.x) || !Overlap(A.y, B.y, C.y, D.y, start.y, end.y)) {
        return false;
    }
    if (S != nullptr) {
        *S = start;
    }
    if (E != nullptr) {
        *E = end;
    }
    return true;
}

Vec2 Vec2::getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0.0f;
    float t = 0.0f;
    // ZERO can also be a real crossing at the origin; isLineIntersect tells the two apart. The
    // point lies on the infinite lines, perhaps outside both segments.
    if (!isLineIntersect(A, B, C, D, &s, &t)) {
        return ZERO;
    }
    return A + (B - A) * s;
}

}  // namespace mirel2d
