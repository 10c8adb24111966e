#pragma once

#include <cstdint>

// The easing curves: pure functions from a normalised time (0 at the start of a motion, 1 at its
// end) to a progress value. Arithmetic is in float; powers, sines, cosines and square roots are
// taken in double through libm and narrowed.
namespace mirel2d::easing {

enum TweenType : int32_t {
    CUSTOM_EASING = -1,
    LINEAR = 0,
    SINE_EASEIN = 1,
    SINE_EASEOUT = 2,
    SINE_EASEINOUT = 3,
    QUAD_EASEIN = 4,
    QUAD_EASEOUT = 5,
    QUAD_EASEINOUT = 6,
    CUBIC_EASEIN = 7,
    CUBIC_EASEOUT = 8,
    CUBIC_EASEINOUT = 9,
    QUART_EASEIN = 10,
    QUART_EASEOUT = 11,
    QUART_EASEINOUT = 12,
    QUINT_EASEIN = 13,
    QUINT_EASEOUT = 14,
    QUINT_EASEINOUT = 15,
    EXPO_EASEIN = 16,
    EXPO_EASEOUT = 17,
    EXPO_EASEINOUT = 18,
    CIRC_EASEIN = 19,
    CIRC_EASEOUT = 20,
    CIRC_EASEINOUT = 21,
    ELASTIC_EASEIN = 22,
    ELASTIC_EASEOUT = 23,
    ELASTIC_EASEINOUT = 24,
    BACK_EASEIN = 25,
    BACK_EASEOUT = 26,
    BACK_EASEINOUT = 27,
    BOUNCE_EASEIN = 28,
    BOUNCE_EASEOUT = 29,
    BOUNCE_EASEINOUT = 30,
    TWEEN_EASING_MAX = 10000,
};

// The curve of the type; the elastic types take their period from parameters[0] (0.3 without
// parameters) and CUSTOM_EASING its control points. An unknown type eases in and out by a sine.
float tweenTo(float t, TweenType type, const float* parameters);

float linear(float t);
float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);
float quadEaseIn(float t);
float quadEaseOut(float t);
float quadEaseInOut(float t);
float cubicEaseIn(float t);
float cubicEaseOut(float t);
float cubicEaseInOut(float t);
float quartEaseIn(float t);
float quartEaseOut(float t);
float quartEaseInOut(float t);
float quintEaseIn(float t);
float quintEaseOut(float t);
float quintEaseInOut(float t);
// 0 only at exactly 0 and 0.999 at 1: the curve keeps its 0.001 offset.
float expoEaseIn(float t);
float expoEaseOut(float t);
// Has no end-point cases: slightly above 0 at 0 and below 1 at 1.
float expoEaseInOut(float t);
float circEaseIn(float t);
float circEaseOut(float t);
float circEaseInOut(float t);
// A period of 0 is taken as 0.45 by all three, which would otherwise divide by it.
float elasticEaseIn(float t, float period);
float elasticEaseOut(float t, float period);
float elasticEaseInOut(float t, float period);
float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);
float bounceTime(float t);
float bounceEaseIn(float t);
float bounceEaseOut(float t);
float bounceEaseInOut(float t);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
// The y values of four (x, y) control points; null parameters give t.
float customEase(float t, const float* parameters);
float bezierAt(float a, float b, float c, float d, float t);

}  // namespace mirel2d::easing
