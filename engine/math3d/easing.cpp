/*
 * Maps easing names to table indices and evaluates the equation at an index. The equations share
 * one signature: elapsed time t, start value b, change c and duration d, plus constants that only
 * the exponential in and the elastic ones read. With the default constants they run from b at t =
 * 0 to b + c at t = d, up to rounding. Ease checks the index and catches a zero duration before it
 * calls through the table, and EvaluateEasing applies Ease to four channels. Nothing here clamps
 * t, so keeping it within 0 to d is up to the caller.
 */
#include "engine/math3d/easing.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <unordered_map>

namespace zubo::curve {
namespace {

using EaseFunction = double (*)(double t, double b, double c, double d, const EasingConstants& k);

constexpr double kPi = std::numbers::pi;
// With this value InBack dips below the start by about 10 percent of the change, near t = 0.42 d,
// before it heads for the end.
constexpr double kBackOvershoot = 1.70158;

double Linear(double t, double b, double c, double d, const EasingConstants&) { return c * t / d + b; }

double InQuad(double t, double b, double c, double d, const EasingConstants&) {
    t /= d;
    return c * t * t + b;
}
double OutQuad(double t, double b, double c, double d, const EasingConstants&) {
    t /= d;
    return -c * t * (t - 2) + b;
}
// Time is counted in half durations, so t = 1 is the midpoint and both branches meet there at b +
// c / 2. With b = 0, c = 8, d = 2 and t = 1.5 the last line sees t = 0.5 and gives -4 * (0.5 *
// -1.5 - 1) = 7.
double InOutQuad(double t, double b, double c, double d, const EasingConstants&) {
    t /= d / 2;
    if (t < 1) {
        return c / 2 * t * t + b;
    }
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

double InCubic(double t, double b, double c, double d, const EasingConstants&) {
    t /= d;
    return c * t * t * t + b;
}
double OutCubic(double t, double b, double c, double d, const EasingConstants&) {
    // Shifted to run from -1 to 0, so that the cube plus 1 climbs from 0 to 1 and flattens towards
    // the end.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
double InOutCubic(double t, double b, double c, double d, const EasingConstants&) {
    t /= d / 2;
    if (t < 1) {
        return c / 2 * t * t * t + b;
    }
    // From the midpoint on t runs from -1 to 0, which takes the bracket from 1 to 2 and continues
    // the first half without a jump.
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

double InQuart(double t, double b, double c, double d, const EasingConstants&) {
    t /= d;
    return c * t * t * t * t + b;
}
double OutQuart(double t, double b, double c, double d, const EasingConstants&) {
    t = t / d - 1;
    // An even power drops the sign of the shifted time, so the bracket goes from 0 to -1 and the
    // change has to be negated, unlike in OutCubic.
    return -c * (t * t * t * t - 1) + b;
}
double InOutQuart(double t, double b, double c, double d, const EasingConstants&) {
    t /= d / 2;
    if (t < 1) {
        return c / 2 * t * t * t * t + b;
    }
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}

double InQuint(double t, double b, double c, double d, const EasingConstants&) {
    t /= d;
    return c * t * t * t * t * t + b;
}
double OutQuint(double t, double b, double c, double d, const EasingConstants&) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
double InOutQuint(double t, double b, double c, double d, const EasingConstants&) {
    t /= d / 2;
    if (t < 1) {
        return c / 2 * t * t * t * t * t + b;
    }
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

double InSine(double t, double b, double c, double d, const EasingConstants&) {
    // The cosine falls from 1 to 0 over a quarter turn, so the sum rises from b to b + c.
    return -c * std::cos(t / d * (kPi / 2)) + c + b;
}
double OutSine(double t, double b, double c, double d, const EasingConstants&) {
    return c * std::sin(t / d * (kPi / 2)) + b;
}
double InOutSine(double t, double b, double c, double d, const EasingConstants&) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}

double InExpo(double t, double b, double c, double d, const EasingConstants& k) {
    // The power alone would start at 2^-10, about 0.001 of the change, so t = 0 returns b itself.
    // A non-zero expoInOffset also lowers the end, to b + c - c * expoInOffset.
    return t == 0 ? b : c * std::pow(2.0, 10 * (t / d - 1)) + b - c * k.expoInOffset;
}
double OutExpo(double t, double b, double c, double d, const EasingConstants&) {
    // At t = d the power would still hold back 1/1024 of the change, hence the exact end test.
    return t == d ? b + c : c * (-std::pow(2.0, -10 * t / d) + 1) + b;
}
double InOutExpo(double t, double b, double c, double d, const EasingConstants&) {
    if (t == 0) {
        return b;
    }
    // Both end tests come before t is rescaled, because they compare elapsed time with the
    // duration.
    if (t == d) {
        return b + c;
    }
    t /= d / 2;
    if (t < 1) {
        return c / 2 * std::pow(2.0, 10 * (t - 1)) + b;
    }
    t -= 1;
    return c / 2 * (-std::pow(2.0, -10 * t) + 2) + b;
}

double InCirc(double t, double b, double c, double d, const EasingConstants&) {
    t /= d;
    // The root needs t / d within -1 to 1; outside that range the result is NaN.
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
double OutCirc(double t, double b, double c, double d, const EasingConstants&) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
double InOutCirc(double t, double b, double c, double d, const EasingConstants&) {
    t /= d / 2;
    if (t < 1) {
        return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    }
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

// The wave: an amplitude no smaller than the change keeps its own size and starts at the phase
// that reaches the change; otherwise the change is the amplitude and the phase a quarter period.
struct ElasticWave {
    double amplitude;
    double phase;
    double period;
};

// With c = 10, d = 2, a pennerPeriod of 0.3 and default constants this gives amplitude 10, period
// 0.6 and phase 0.15.
ElasticWave MakeElasticWave(double c, double d, double pennerPeriod, const EasingConstants& k) {
    const double period = d * (k.elasticPeriod > 0 ? k.elasticPeriod : pennerPeriod);
    // The test for 0 also covers c = 0, which would otherwise lead to 0 / 0 below; the comparison
    // keeps the argument of asin within -1 to 1.
    if (k.elasticAmplitude == 0 || k.elasticAmplitude < std::fabs(c)) {
        return {c, period / 4, period};
    }
    return {k.elasticAmplitude, period / (2 * kPi) * std::asin(c / k.elasticAmplitude), period};
}

double InElastic(double t, double b, double c, double d, const EasingConstants& k) {
    if (t == 0) {
        return b;
    }
    t /= d;
    if (t == 1) {
        return b + c;
    }
    const ElasticWave w = MakeElasticWave(c, d, 0.3, k);
    t -= 1;
    // As t nears 0 the power nears 1 and the sine nears -c / amplitude, so the wave closes on b +
    // c without a jump.
    return -(w.amplitude * std::pow(2.0, 10 * t) * std::sin((t * d - w.phase) * (2 * kPi) / w.period)) + b;
}
double OutElastic(double t, double b, double c, double d, const EasingConstants& k) {
    if (t == 0) {
        return b;
    }
    t /= d;
    if (t == 1) {
        return b + c;
    }
    const ElasticWave w = MakeElasticWave(c, d, 0.3, k);
    return w.amplitude * std::pow(2.0, -10 * t) * std::sin((t * d - w.phase) * (2 * kPi) / w.period) + c + b;
}
double InOutElastic(double t, double b, double c, double d, const EasingConstants& k) {
    if (t == 0) {
        return b;
    }
    t /= d / 2;
    // Time is in half durations here, so the end is 2 and not 1.
    if (t == 2) {
        return b + c;
    }
    const ElasticWave w = MakeElasticWave(c, d, 0.3 * 1.5, k);
    if (t < 1) {
        t -= 1;
        return -0.5 * (w.amplitude * std::pow(2.0, 10 * t) * std::sin((t * d - w.phase) * (2 * kPi) / w.period)) + b;
    }
    t -= 1;
    // At the midpoint the sine is -c / amplitude, so both branches meet at b + c / 2.
    return w.amplitude * std::pow(2.0, -10 * t) * std::sin((t * d - w.phase) * (2 * kPi) / w.period) * 0.5 + c + b;
}

double InBack(double t, double b, double c, double d, const EasingConstants&) {
    const double s = kBackOvershoot;
    t /= d;
    // The last factor is negative until t reaches s / (s + 1), about 0.63, and up to there the
    // value lies on the far side of b.
    return c * t * t * ((s + 1) * t - s) + b;
}
double OutBack(double t, double b, double c, double d, const EasingConstants&) {
    const double s = kBackOvershoot;
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double InOutBack(double t, double b, double c, double d, const EasingConstants&) {
    // Each half covers only half the change; the larger s makes up for it and keeps the dip at
    // about 10 percent of c.
    const double s = kBackOvershoot * 1.525;
    t /= d / 2;
    if (t < 1) {
        return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    }
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

// Four parabolas of the same steepness, each shifted to its own low point and raised so that
// neighbours meet at the full change: at t = 1 / 2.75 the first gives 7.5625 / 2.75^2 = 1, and the
// second gives 0.25 + 0.75 = 1.
double OutBounce(double t, double b, double c, double d, const EasingConstants&) {
    t /= d;
    if (t < 1 / 2.75) {
        return c * (7.5625 * t * t) + b;
    }
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + 0.75) + b;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + 0.9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + 0.984375) + b;
}
double InBounce(double t, double b, double c, double d, const EasingConstants& k) {
    // OutBounce played backwards and turned over; it gets 0 as its start so that b is added only
    // once.
    return c - OutBounce(d - t, 0, c, d, k) + b;
}
double InOutBounce(double t, double b, double c, double d, const EasingConstants& k) {
    if (t < d / 2) {
        return InBounce(t * 2, 0, c, d, k) * 0.5 + b;
    }
    return OutBounce(t * 2 - d, 0, c, d, k) * 0.5 + c * 0.5 + b;
}

// The out half first, then the in half, each over half the change.
template <EaseFunction Out, EaseFunction In>
double OutIn(double t, double b, double c, double d, const EasingConstants& k) {
    // Each half runs at double speed over the full d. For outInQuad with b = 0, c = 10, d = 2 and
    // t = 1.5 the in half gets t = 1, b = 5 and c = 5, and gives 5 * 0.25 + 5 = 6.25.
    if (t < d / 2) {
        return Out(t * 2, b, c / 2, d, k);
    }
    return In(t * 2 - d, b + c / 2, c / 2, d, k);
}

struct Easing {
    const char* name;
    EaseFunction function;
};

// The position of a row is its mode number, which curve keys store, so moving a row changes the
// easing of existing modes. The count must match too: a missing row would leave a null name and a
// null function at the end.
constexpr Easing kEasings[kEasingModeCount] = {
    {"linear", Linear},
    {"inQuad", InQuad},
    {"outQuad", OutQuad},
    {"inOutQuad", InOutQuad},
    {"outInQuad", OutIn<OutQuad, InQuad>},
    {"inCubic", InCubic},
    {"outCubic", OutCubic},
    {"inOutCubic", InOutCubic},
    {"outInCubic", OutIn<OutCubic, InCubic>},
    {"inQuart", InQuart},
    {"outQuart", OutQuart},
    {"inOutQuart", InOutQuart},
    {"outInQuart", OutIn<OutQuart, InQuart>},
    {"inQuint", InQuint},
    {"outQuint", OutQuint},
    {"inOutQuint", InOutQuint},
    {"outInQuint", OutIn<OutQuint, InQuint>},
    {"inSine", InSine},
    {"outSine", OutSine},
    {"inOutSine", InOutSine},
    {"outInSine", OutIn<OutSine, InSine>},
    {"inExpo", InExpo},
    {"outExpo", OutExpo},
    {"inOutExpo", InOutExpo},
    {"outInExpo", OutIn<OutExpo, InExpo>},
    {"inCirc", InCirc},
    {"outCirc", OutCirc},
    {"inOutCirc", InOutCirc},
    {"outInCirc", OutIn<OutCirc, InCirc>},
    {"inElastic", InElastic},
    {"outElastic", OutElastic},
    {"inOutElastic", InOutElastic},
    {"outInElastic", OutIn<OutElastic, InElastic>},
    {"inBack", InBack},
    {"outBack", OutBack},
    {"inOutBack", InOutBack},
    {"outInBack", OutIn<OutBack, InBack>},
    {"inBounce", InBounce},
    {"outBounce", OutBounce},
    {"inOutBounce", InOutBounce},
    {"outInBounce", OutIn<OutBounce, InBounce>},
};

}  // namespace

uint32_t EasingModeFromName(const char* name) {
    // Built once, under the runtime's one-time guard, and kept for the life of the process.
    static const std::unordered_map<std::string_view, uint32_t> kModes = [] {
        // The keys only view the names, which works because they are string literals that outlive
        // the map.
        std::unordered_map<std::string_view, uint32_t> modes;
        for (uint32_t i = 0; i < kEasingModeCount; ++i) {
            modes.emplace(kEasings[i].name, i);
        }
        return modes;
    }();
    if (name == nullptr) {
        return kNoEasingMode;
    }
    // Hashing reads the name up to its 0 byte, so it must be terminated. A miss, stored in a
    // signed mode, becomes the -1 that Ease rejects.
    const auto found = kModes.find(name);
    return found == kModes.end() ? kNoEasingMode : found->second;
}

double Ease(int32_t mode, double t, double b, double c, double d) { return Ease(mode, t, b, c, d, EasingConstants{}); }

double Ease(int32_t mode, double t, double b, double c, double d, const EasingConstants& constants) {
    // This comes before the duration test, so an unknown mode gives 0 even when d is 0.
    if (mode < 0 || static_cast<uint32_t>(mode) >= kEasingModeCount) {
        return 0.0;
    }
    // Every equation divides by the duration.
    if (d == 0) {
        return b + c;
    }
    return kEasings[mode].function(t, b, c, d, constants);
}

C_Vector4 EvaluateEasing(int32_t mode, float t, const C_Vector4& start, const C_Vector4& end, float d) {
    C_Vector4 out;
    if (mode < 0 || static_cast<uint32_t>(mode) >= kEasingModeCount) {
        return out;
    }
    for (int i = 0; i < 4; ++i) {
        // The change is taken in double precision and only the result is narrowed. From 2 to 6
        // with inQuad, halfway through, a channel becomes 4 * 0.25 + 2 = 3.
        out[i] = static_cast<float>(Ease(mode, t, start[i], static_cast<double>(end[i]) - start[i], d));
    }
    return out;
}

}  // namespace zubo::curve
