#pragma once

namespace zubo::math3d {

// The bound of a battle unit's relative angle, in degrees, at the ratio d / r of its distance to
// its radius: 180 − asin(ratio) / π · 180, with π rounded to single precision as the battle
// scripts have always had it.
double RelativePosAngleBound(double ratio);

// The bound beyond the radius (d > r): the bound at the ratio 1, a little above 90.
extern const double RelativePosAngleLimit;

}  // namespace zubo::math3d
