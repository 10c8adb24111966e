#pragma once

#include <cmath>

#include "engine/mirel2d/mirel/math/math_constants.h"

// The length rules Vec2, Vec3 and Vec4 share.
namespace mirel2d::vectormath {

template <class V>
float length(const V& v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v.lengthSquared())));
}

// A unit vector keeps its bits; one shorter than 2e-37 is left as it is.
template <class V>
void normalize(V& v) {
    if (v.lengthSquared() == 1.0f) {
        return;
    }
    const float n = length(v);
    if (n < kMathTolerance) {
        return;
    }
    v = v / n;
}

template <class V>
V normalized(const V& v) {
    V copy(v);
    normalize(copy);
    return copy;
}

template <class V>
void smooth(V& v, const V& target, float elapsedTime, float responseTime) {
    if (elapsedTime > 0.0f) {
        v += (target - v) * (elapsedTime / (elapsedTime + responseTime));
    }
}

}  // namespace mirel2d::vectormath
