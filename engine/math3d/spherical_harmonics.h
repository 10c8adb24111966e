#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// The nine real spherical-harmonic basis values (bands 0 to 2, Condon-Shortley signs) of a unit
// direction, each times the probe lighting's factor 2.956793, in the order l = 1 (m −1, 0, 1), l = 0,
// l = 2 (m −2 to 2).
void EvaluateSH9(const _Vector3<float>& direction, float out[9]);

}  // namespace zubo::math3d
