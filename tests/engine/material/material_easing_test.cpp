#include "engine/material/material_easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/engine/material/curve_reference.h"

namespace zubo::render {
namespace {

using material_test::CurveReference;

// Penner's equations as published, with the material constants, written in Python.
TEST(MaterialEasingTest, EveryTypeFollowsPennersEquationsWithTheMaterialConstants) {
    const auto lines = CurveReference("easing");
    ASSERT_EQ(lines.size(), 41u * 5u * 9u);
    for (const auto& words : lines) {
        ASSERT_EQ(words.size(), 6u);
        const int32_t type = std::stoi(words[0]);
        const double t = std::stod(words[1]), b = std::stod(words[2]), c = std::stod(words[3]);
        const double d = std::stod(words[4]), expected = std::stod(words[5]);
        EXPECT_NEAR(MaterialEase(type, t, b, c, d), expected, 1e-12 * (1 + std::fabs(expected)))
            << "type " << type << " t " << t << " b " << b << " c " << c << " d " << d;
    }
}

TEST(MaterialEasingTest, SettledRulesOfExponentialAndElastic) {
    // The exponential "in" starts at the begin value, then is short by 0.001 of the change.
    EXPECT_EQ(MaterialEase(21, 0.0, 2.0, 10.0, 1.0), 2.0);
    EXPECT_NEAR(MaterialEase(21, 1.0, 2.0, 10.0, 1.0), 12.0 - 0.01, 1e-12);
    // A change within the amplitude 0.001 keeps the amplitude: a flat segment still wobbles.
    EXPECT_NE(MaterialEase(29, 0.5, 1.0, 0.0, 1.0), 1.0);
    EXPECT_NEAR(MaterialEase(29, 0.5, 1.0, 0.0, 1.0), 1.0, 0.001);
    // A period of 3 durations: in-elastic of a large change at half time, phase a quarter period.
    const double p = 3.0, s = p / 4, t = 0.5 - 1;
    EXPECT_NEAR(MaterialEase(29, 0.5, 0.0, 1.0, 1.0),
                -(std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * std::numbers::pi / p)), 1e-15);
}

TEST(MaterialEasingTest, TypesOutsideTheTable) {
    EXPECT_EQ(MaterialEase(-1, 0.5, 1.0, 2.0, 1.0), 0.0);
    EXPECT_EQ(MaterialEase(41, 0.5, 1.0, 2.0, 1.0), 0.0);
    const float from[4] = {0, 1, 2, 3};
    const float to[4] = {4, 1, 0, -3};
    float out[4] = {9, 9, 9, 9};
    EaseVector4(41, 0.5f, from, to, 1.0f, out);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
    EaseVector4(0, 0.5f, from, to, 1.0f, out);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[2], 1.0f);
    EXPECT_EQ(out[3], 0.0f);
}

TEST(MaterialEasingTest, SegmentsEaseInTheTableAndAreBezierOutsideIt) {
    EXPECT_EQ(CurveSegmentValue(0, 0.25, 1.0, 100.0, -100.0, 5.0), 2.0);
    for (int32_t type : {41, -1, 1000}) {
        // The points in the order value, leave, arrive, value.
        EXPECT_EQ(CurveSegmentValue(type, 0.0, 1.0, 7.0, -3.0, 5.0), 1.0);
        EXPECT_EQ(CurveSegmentValue(type, 1.0, 1.0, 7.0, -3.0, 5.0), 5.0);
        EXPECT_DOUBLE_EQ(CurveSegmentValue(type, 0.5, 1.0, 7.0, -3.0, 5.0), (1.0 + 3 * 7.0 - 3 * 3.0 + 5.0) / 8);
    }
}

}  // namespace
}  // namespace zubo::render
