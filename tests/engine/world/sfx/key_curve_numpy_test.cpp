/*
 * Compares the float and colour key curves with values worked out beforehand in numpy. The tables
 * come from an include placed inside the namespace, and each test builds a curve from a case's
 * keys and evaluates it at the shared list of times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::math3d {
namespace {

#include "track_expectations.inc"

// numpy's fmod keeps the dividend's sign as C's does; its searchsorted finds the key pairs.
TEST(KeyCurveNumpy, FloatCurvesOverEveryCycleModeAndInterpolator) {
    for (const FloatCurveCase& c : kFloatCurveCases) {
        Curve curve;
        curve.cycleMode = c.mode;
        curve.interpolator = c.interpolator;
        for (const auto& [time, value] : c.keys)
            curve.AddKey(time, value);
        for (size_t i = 0; i < std::size(kCurveTimes); ++i) {
            // The tolerance grows with the value: near 0 it is 0.00001, at 100 it is 0.00011.
            EXPECT_NEAR(curve.Evaluate(kCurveTimes[i]), c.values[i], 1e-5f + std::fabs(c.values[i]) * 1e-6f)
                << c.name << " mode " << c.mode << " interpolator " << c.interpolator << " at " << kCurveTimes[i];
        }
    }
}

TEST(KeyCurveNumpy, ColourCurvesOverEveryCycleMode) {
    // Colours are whole numbers, so they must match exactly.
    for (uint32_t mode = 0; mode < 6; ++mode) {
        ColorCurve curve;
        curve.cycleMode = mode;
        for (const auto& [time, color] : kColorKeys)
            curve.AddKey(time, color);
        for (size_t i = 0; i < std::size(kCurveTimes); ++i)
            EXPECT_EQ(curve.Evaluate(kCurveTimes[i]), kColorValues[mode][i])
                << "mode " << mode << " at " << kCurveTimes[i];
    }
}

}  // namespace
}  // namespace zubo::math3d
