/*
 * Does the battle's angle arithmetic: wrapping, differences, turn direction, directions of vectors
 * and rotation. Sines, cosines and arc tangents go through the portable functions in double
 * precision and are then rounded to float. WrapAngle and AngleBetween subtract or add turns in
 * loops, so both first turn away values on which a loop would not end.
 */
#include "engine/battle/angles.h"

#include <cmath>

#include "engine/battle/battle_log.h"
#include "engine/battle/portable_trig.h"

namespace zubo::game {
namespace {

// Whole turns cannot move an infinite angle, nor one whose ulp exceeds a turn.
bool TurnsCannotWrap(float angle) { return angle - kTwoPi == angle || angle + kTwoPi == angle; }

}  // namespace

float WrapAngle(float angle) {
    // A NaN passes this guard, because no comparison with it holds. It then skips both loops and
    // comes back as NaN.
    if (TurnsCannotWrap(angle)) {
        BattleLog(kBattleLogRejected, "WrapAngle: angle %f cannot be wrapped", static_cast<double>(angle));
        return 0.0f;
    }
    while (angle >= kTwoPi) {
        angle -= kTwoPi;
    }
    while (angle < 0.0f) {
        angle += kTwoPi;
    }
    return angle;
}

float AngleBetween(float a, float b) {
    float d = b - a;
    if (TurnsCannotWrap(d)) {
        BattleLog(kBattleLogRejected, "AngleBetween: angles %f and %f cannot be wrapped", static_cast<double>(a),
                  static_cast<double>(b));
        return 0.0f;
    }
    // Brings d into (-pi, pi] before the sign is dropped. For a = 0.1 and b = 6.2, d is 6.1,
    // becomes about -0.183 after one turn, and the answer is 0.183.
    while (d <= -kPi) {
        d += kTwoPi;
    }
    while (d > kPi) {
        d -= kTwoPi;
    }
    return std::fabs(d);
}

float SignedTurnRate(float orientation, float desired, float rate) {
    const float d = desired - orientation;
    if (std::fabs(d) <= 0.000001f) {
        return 0.0f;
    }
    // Picks the shorter way round for two wrapped angles. From 0.1 to 6.2 the difference 6.1
    // exceeds pi, so the rate is negative and the turn passes through 0; from 6.2 to 0.1 it is
    // -6.1, so the rate is positive.
    return (d > 0.0f && d <= kPi) || d < -kPi ? rate : -rate;
}

float TravelAngle(const Vector2& v) {
    constexpr float kHalfPi = 1.5707964f;
    // The zero vector lands here too: y is not above 0, so it answers 3pi/2.
    if (std::fabs(v.x) < 0.001f) {
        return WrapAngle(v.y > 0.0f ? kHalfPi : -kHalfPi);
    }
    return WrapAngle(static_cast<float>(PortableAtan2(static_cast<double>(v.y), static_cast<double>(v.x))));
}

float VectorAngle(const Vector2& v) {
    float angle = static_cast<float>(PortableAtan2(static_cast<double>(v.y), static_cast<double>(v.x)));
    if (angle < 0.0f) {
        angle = static_cast<float>(static_cast<double>(angle) + 6.283185307179586);
    }
    return angle;
}

Vector2 RotateVector(const Vector2& v, float angle) {
    const Matrix2 r = RotationMatrix(angle);
    // With the angle pi/2 the matrix is about (0, -1, 1, 0), so (1, 0) becomes (0, 1).
    return {v.x * r.m[0] + v.y * r.m[1], v.x * r.m[2] + v.y * r.m[3]};
}

Matrix2 RotationMatrix(float angle) {
    const float c = static_cast<float>(PortableCos(static_cast<double>(angle)));
    const float s = static_cast<float>(PortableSin(static_cast<double>(angle)));
    return {{c, -s, s, c}};
}

}  // namespace zubo::game
