/*
 * Compares the easing curves with a table of precomputed values and with a few answers worked out
 * by hand. Evaluate turns a table row into a call, Tolerance gives the error that row may have,
 * and the first test brings the two together. The remaining tests cover what the table's tolerance
 * would hide or blur: exact end values, the choice of curve in tweenTo and the handling of missing
 * or zero parameters.
 */
#include "engine/mirel2d/mirel/base/tween_function.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tween_expectations.inc"

namespace {

namespace easing = mirel2d::easing;

// These codes mark table rows for the curves that take a rate and are called directly, not through
// tweenTo. They must stay clear of the TweenType values and agree with the table.
constexpr int kEaseInByRate = 100;
constexpr int kEaseOutByRate = 101;
constexpr int kEaseInOutByRate = 102;

float Evaluate(const TweenCase& c) {
    switch (c.type) {
        case kEaseInByRate:
            return easing::easeIn(c.t, c.parameter);
        case kEaseOutByRate:
            return easing::easeOut(c.t, c.parameter);
        case kEaseInOutByRate:
            return easing::easeInOut(c.t, c.parameter);
        default:
            break;
    }
    // A NaN in the table means that the curve gets no parameters. It needs isnan, since NaN does
    // not even equal itself.
    const float* parameters = std::isnan(c.parameter) ? nullptr : &c.parameter;
    return easing::tweenTo(c.t, static_cast<easing::TweenType>(c.type), parameters);
}

// Float arithmetic against numpy's double: a few roundings of the values handled, and of the
// sine's argument for the elastic curves, whose short periods make it large.
double Tolerance(const TweenCase& c) {
    // Relies on the elastic types standing next to each other in the enum.
    bool elastic = c.type >= easing::ELASTIC_EASEIN && c.type <= easing::ELASTIC_EASEINOUT;
    // The factor is 2 pi over the period: about 20.9 for 0.3, and about 14 for a period of 0,
    // which counts as 0.45.
    double scale = elastic ? 2.0 * 3.1415927 / (c.parameter == 0.0f ? 0.45 : c.parameter) : 1.0;
    // The floor of 1.0 keeps results near zero from asking for almost no error. A plain curve gets
    // about 9.5e-7, an elastic one with period 0.3 about 2e-5.
    return 8.0 * FLT_EPSILON * scale * std::fmax(1.0, std::fabs(c.value));
}

TEST(MirelTweenFunctionTest, EveryCurveMatchesNumpyWithinFloatRounding) {
    for (const TweenCase& c : kTweenCases) {
        EXPECT_NEAR(Evaluate(c), c.value, Tolerance(c))
            << "type " << c.type << " parameter " << c.parameter << " t " << c.t;
    }
}

TEST(MirelTweenFunctionTest, EndValuesAreExact) {
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    const float nearZero = 1e-6f;
    // 0.0009765625 is 2 to the power -10. expoEaseIn(1) is 1 - 0.001 = 0.999, not 1, and
    // expoEaseInOut starts at half of 2^-10 instead of 0. The tiny input shows that expoEaseIn
    // gives a plain 0 for zero itself, while values just above it follow the formula and come out
    // slightly negative.
    const Case cases[] = {
        {"expoEaseIn(0)", easing::expoEaseIn(0.0f), 0.0f},
        {"expoEaseIn(1)", easing::expoEaseIn(1.0f), 0.999f},
        {"expoEaseIn(tiny)", easing::expoEaseIn(nearZero),
         static_cast<float>(std::pow(2.0, 10.0f * (nearZero - 1.0f))) - 0.001f},
        {"expoEaseOut(1)", easing::expoEaseOut(1.0f), 1.0f},
        {"expoEaseInOut(0)", easing::expoEaseInOut(0.0f), 0.5f * 0.0009765625f},
        {"expoEaseInOut(1)", easing::expoEaseInOut(1.0f), 0.5f * (2.0f - 0.0009765625f)},
        {"bounceEaseOut(1)", easing::bounceEaseOut(1.0f), 1.0f},
        {"bounceEaseIn(0)", easing::bounceEaseIn(0.0f), 0.0f},
        {"bounceEaseInOut(0)", easing::bounceEaseInOut(0.0f), 0.0f},
        {"bounceEaseInOut(1)", easing::bounceEaseInOut(1.0f), 1.0f},
        {"elasticEaseIn(1)", easing::elasticEaseIn(1.0f, 0.3f), 1.0f},
        {"elasticEaseOut(0)", easing::elasticEaseOut(0.0f, 0.3f), 0.0f},
        {"elasticEaseInOut(1)", easing::elasticEaseInOut(1.0f, 0.0f), 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
}

TEST(MirelTweenFunctionTest, TweenToPicksTheCurveByType) {
    for (float t : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
        float sine = easing::sineEaseInOut(t);
        EXPECT_EQ(easing::tweenTo(t, easing::SINE_EASEINOUT, nullptr), sine);
        // An unknown number and TWEEN_EASING_MAX both fall back to the sine in-out curve instead
        // of failing.
        EXPECT_EQ(easing::tweenTo(t, static_cast<easing::TweenType>(31), nullptr), sine) << "unknown type";
        EXPECT_EQ(easing::tweenTo(t, easing::TWEEN_EASING_MAX, nullptr), sine);
        EXPECT_EQ(easing::tweenTo(t, easing::ELASTIC_EASEOUT, nullptr), easing::elasticEaseOut(t, 0.3f))
            << "period 0.3 without parameters";
        // Without control points the custom curve is a straight line and returns t itself.
        EXPECT_EQ(easing::tweenTo(t, easing::CUSTOM_EASING, nullptr), t);
    }
}

TEST(MirelTweenFunctionTest, CustomEaseUsesTheControlPointsYValues) {
    // Four x, y pairs, of which only y matters: 0, 0.1, 1 and 1. At t = 0.5 the weights are 0.125,
    // 0.375, 0.375 and 0.125, giving 0 + 0.0375 + 0.375 + 0.125 = 0.5375.
    const float points[] = {0.0f, 0.0f, 0.25f, 0.1f, 0.25f, 1.0f, 1.0f, 1.0f};
    EXPECT_FLOAT_EQ(easing::customEase(0.5f, points), 0.5375f);
    EXPECT_FLOAT_EQ(easing::tweenTo(0.5f, easing::CUSTOM_EASING, points), 0.5375f);
    EXPECT_FLOAT_EQ(easing::bezierAt(0.0f, 0.1f, 1.0f, 1.0f, 0.5f), 0.5375f);
}

TEST(MirelTweenFunctionTest, AZeroPeriodIsTakenAsTheInOutFormTakesIt) {
    for (float t : {0.1f, 0.4f, 0.9f}) {
        EXPECT_EQ(easing::elasticEaseIn(t, 0.0f), easing::elasticEaseIn(t, 0.45f));
        EXPECT_EQ(easing::elasticEaseOut(t, 0.0f), easing::elasticEaseOut(t, 0.45f));
        EXPECT_EQ(easing::elasticEaseInOut(t, 0.0f), easing::elasticEaseInOut(t, 0.45f));
        // Two equal infinities would pass the comparisons above, so finiteness is asked for
        // separately.
        EXPECT_TRUE(std::isfinite(easing::elasticEaseIn(t, 0.0f)));
    }
}

}  // namespace
