/*
 * Maps a ratio to degrees through the arc sine, and fixes the limit as the same function's value
 * at 1.
 */
#include "engine/math3d/relative_pos_angle.h"

#include <cmath>

namespace zubo::math3d {

namespace {

constexpr double kSinglePrecisionPi = static_cast<double>(3.14159265358979323846f);

}  // namespace

// Ratio 0 gives 180; outside [-1, 1] asin gives NaN.
double RelativePosAngleBound(double ratio) { return 180.0 - std::asin(ratio) / kSinglePrecisionPi * 180.0; }

const double RelativePosAngleLimit = RelativePosAngleBound(1.0);

}  // namespace zubo::math3d
