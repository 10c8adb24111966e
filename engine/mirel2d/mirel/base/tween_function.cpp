#include "engine/mirel2d/mirel/base/tween_function.h"

#include <cmath>

namespace mirel2d::easing {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDefaultElasticPeriod = 0.3f;
// Used where a period of 0 would divide by zero.
constexpr float kZeroPeriodStandIn = 0.45f;

float powf2(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
float sinf2(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float cosf2(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float sqrtf2(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }

float usablePeriod(float period) { return period == 0.0f ? kZeroPeriodStandIn : period; }

}  // namespace

float linear(float t) { return t; }

float sineEaseIn(float t) { return 1.0f - cosf2(t * kHalfPi); }

float sineEaseOut(float t) { return sinf2(t * kHalfPi); }

float sineEaseInOut(float t) { return (cosf2(t * kPi) - 1.0f) * -0.5f; }

float quadEaseIn(float t) { return t * t; }

float quadEaseOut(float t) { return t * -1.0f * (t - 2.0f); }

float quadEaseInOut(float t) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return 0.5f * t2 * t2;
    }
    float u = t2 - 1.0f;
    return (u * (u - 2.0f) - 1.0f) * -0.5f;
}

float cubicEaseIn(float t) { return t * t * t; }

float cubicEaseOut(float t) {
    float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float cubicEaseInOut(float t) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return 0.5f * t2 * t2 * t2;
    }
    float u = t2 - 2.0f;
    return (u * u * u + 2.0f) * 0.5f;
}

float quartEaseIn(float t) { return t * t * t * t; }

float quartEaseOut(float t) {
    float u = t - 1.0f;
    return -(u * u * u * u - 1.0f);
}

float quartEaseInOut(float t) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return 0.5f * t2 * t2 * t2 * t2;
    }
    float u = t2 - 2.0f;
    return (u * u * u * u - 2.0f) * -0.5f;
}

float quintEaseIn(float t) { return t * t * t * t * t; }

float quintEaseOut(float t) {
    float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

float quintEaseInOut(float t) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return 0.5f * t2 * t2 * t2 * t2 * t2;
    }
    float u = t2 - 2.0f;
    return (u * u * u * u * u + 2.0f) * 0.5f;
}

float expoEaseIn(float t) { return t == 0.0f ? 0.0f : powf2(2.0f, 10.0f * (t - 1.0f)) - 0.001f; }

float expoEaseOut(float t) { return t == 1.0f ? 1.0f : 1.0f - powf2(2.0f, -10.0f * t); }

float expoEaseInOut(float t) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return 0.5f * powf2(2.0f, 10.0f * (t2 - 1.0f));
    }
    return 0.5f * (2.0f - powf2(2.0f, -10.0f * (t2 - 1.0f)));
}

float circEaseIn(float t) { return (sqrtf2(1.0f - t * t) - 1.0f) * -1.0f; }

float circEaseOut(float t) {
    float u = t - 1.0f;
    return sqrtf2(1.0f - u * u);
}

float circEaseInOut(float t) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return (sqrtf2(1.0f - t2 * t2) - 1.0f) * -0.5f;
    }
    float u = t2 - 2.0f;
    return (sqrtf2(1.0f - u * u) + 1.0f) * 0.5f;
}

float elasticEaseIn(float t, float period) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    period = usablePeriod(period);
    float s = period * 0.25f;
    float u = t - 1.0f;
    return -(powf2(2.0f, 10.0f * u) * sinf2(2.0f * (u - s) * kPi / period));
}

float elasticEaseOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    period = usablePeriod(period);
    float s = period * 0.25f;
    return powf2(2.0f, -10.0f * t) * sinf2(2.0f * (t - s) * kPi / period) + 1.0f;
}

float elasticEaseInOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    period = usablePeriod(period);
    float s = period * 0.25f;
    float u = 2.0f * t - 1.0f;
    if (u < 0.0f) {
        return -0.5f * powf2(2.0f, 10.0f * u) * sinf2(2.0f * (u - s) * kPi / period);
    }
    return powf2(2.0f, -10.0f * u) * sinf2(2.0f * (u - s) * kPi / period) * 0.5f + 1.0f;
}

float backEaseIn(float t) { return t * t * (t * 2.70158f - 1.70158f); }

float backEaseOut(float t) {
    float u = t - 1.0f;
    return u * u * (u * 2.70158f + 1.70158f) + 1.0f;
}

float backEaseInOut(float t) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return t2 * t2 * (t2 * 3.5949094f - 2.5949094f) * 0.5f;
    }
    float u = t2 - 2.0f;
    return u * u * (u * 3.5949094f + 2.5949094f) * 0.5f + 1.0f;
}

float bounceTime(float t) {
    // The thresholds are compared in double.
    double time = t;
    if (time < 1.0 / 2.75) {
        return 7.5625f * t * t;
    }
    float u;
    float lift;
    if (time < 2.0 / 2.75) {
        u = t - 0.54545456f;
        lift = 0.75f;
    } else if (time < 2.5 / 2.75) {
        u = t - 0.8181818f;
        lift = 0.9375f;
    } else {
        u = t - 0.95454544f;
        lift = 0.984375f;
    }
    return 7.5625f * u * u + lift;
}

float bounceEaseIn(float t) { return 1.0f - bounceTime(1.0f - t); }

float bounceEaseOut(float t) { return bounceTime(t); }

float bounceEaseInOut(float t) {
    float t2 = t * 2.0f;
    if (t < 0.5f) {
        return (1.0f - bounceTime(1.0f - t2)) * 0.5f;
    }
    return bounceTime(t2 - 1.0f) * 0.5f + 0.5f;
}

float easeIn(float t, float rate) { return powf2(t, rate); }

float easeOut(float t, float rate) { return powf2(t, 1.0f / rate); }

float easeInOut(float t, float rate) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return 0.5f * powf2(t2, rate);
    }
    return 1.0f - 0.5f * powf2(2.0f - t2, rate);
}

float quadraticIn(float t) { return powf2(t, 2.0f); }

float quadraticOut(float t) { return -(t * (t - 2.0f)); }

float quadraticInOut(float t) {
    float t2 = t * 2.0f;
    if (t2 < 1.0f) {
        return t2 * t2 * 0.5f;
    }
    float u = t2 - 1.0f;
    return (u * (u - 2.0f) - 1.0f) * -0.5f;
}

float customEase(float t, const float* parameters) {
    if (parameters == nullptr) {
        return t;
    }
    float u = 1.0f - t;
    return parameters[1] * u * u * u + 3.0f * parameters[3] * t * u * u + 3.0f * parameters[5] * t * t * u +
           parameters[7] * t * t * t;
}

float bezierAt(float a, float b, float c, float d, float t) {
    return powf2(1.0f - t, 3.0f) * a + 3.0f * t * powf2(1.0f - t, 2.0f) * b + 3.0f * powf2(t, 2.0f) * (1.0f - t) * c +
           powf2(t, 3.0f) * d;
}

float tweenTo(float t, TweenType type, const float* parameters) {
    float period = parameters != nullptr ? parameters[0] : kDefaultElasticPeriod;
    switch (type) {
        case CUSTOM_EASING:
            return customEase(t, parameters);
        case LINEAR:
            return linear(t);
        case SINE_EASEIN:
            return sineEaseIn(t);
        case SINE_EASEOUT:
            return sineEaseOut(t);
        case SINE_EASEINOUT:
            return sineEaseInOut(t);
        case QUAD_EASEIN:
            return quadEaseIn(t);
        case QUAD_EASEOUT:
            return quadEaseOut(t);
        case QUAD_EASEINOUT:
            return quadEaseInOut(t);
        case CUBIC_EASEIN:
            return cubicEaseIn(t);
        case CUBIC_EASEOUT:
            return cubicEaseOut(t);
        case CUBIC_EASEINOUT:
            return cubicEaseInOut(t);
        case QUART_EASEIN:
            return quartEaseIn(t);
        case QUART_EASEOUT:
            return quartEaseOut(t);
        case QUART_EASEINOUT:
            return quartEaseInOut(t);
        case QUINT_EASEIN:
            return quintEaseIn(t);
        case QUINT_EASEOUT:
            return quintEaseOut(t);
        case QUINT_EASEINOUT:
            return quintEaseInOut(t);
        case EXPO_EASEIN:
            return expoEaseIn(t);
        case EXPO_EASEOUT:
            return expoEaseOut(t);
        case EXPO_EASEINOUT:
            return expoEaseInOut(t);
        case CIRC_EASEIN:
            return circEaseIn(t);
        case CIRC_EASEOUT:
            return circEaseOut(t);
        case CIRC_EASEINOUT:
            return circEaseInOut(t);
        case ELASTIC_EASEIN:
            return elasticEaseIn(t, period);
        case ELASTIC_EASEOUT:
            return elasticEaseOut(t, period);
        case ELASTIC_EASEINOUT:
            return elasticEaseInOut(t, period);
        case BACK_EASEIN:
            return backEaseIn(t);
        case BACK_EASEOUT:
            return backEaseOut(t);
        case BACK_EASEINOUT:
            return backEaseInOut(t);
        case BOUNCE_EASEIN:
            return bounceEaseIn(t);
        case BOUNCE_EASEOUT:
            return bounceEaseOut(t);
        case BOUNCE_EASEINOUT:
            return bounceEaseInOut(t);
        default:
            return sineEaseInOut(t);
    }
}

}  // namespace mirel2d::easing
