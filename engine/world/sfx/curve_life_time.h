#pragma once

#include <algorithm>

#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

// The key time a life fraction reads a curve at, so that the effect's life runs over the curve's whole
// key range.
template <typename T>
float CurveLifeTime(const math3d::KeyCurve<T>& curve, float lifeFraction) {
    return curve.firstTime + std::clamp(lifeFraction, 0.0f, 1.0f) * curve.span;
}

// Effect time over life span; 0 for an effect without a life span.
inline float LifeFraction(float time, float lifeSpan) { return lifeSpan > 0.0f ? time / lifeSpan : 0.0f; }

}  // namespace zubo::world
