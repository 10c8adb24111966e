/*
 * Blends one value linearly over time; current changes only through Step, SetAll or ResetBlend.
 */
#include "engine/world/space/float_blend.h"

namespace zubo::world {

void FloatBlend::SetAll(float value) { saved = from = to = current = value; }

void FloatBlend::Start(float target, float durationMs, double nowMs) {
    // Starting from current lets a new blend interrupt a running one without a jump.
    from = current;
    to = target;
    duration = durationMs;
    start = static_cast<float>(nowMs);
    done = 0;
}

void FloatBlend::Revert(float durationMs, double nowMs) { Start(saved, durationMs, nowMs); }

bool FloatBlend::Step(double nowMs) {
    if (done != 0)
        return true;
    double t = (nowMs - start) / duration;
    // A zero duration has reached its target at once (the division gives infinity or NaN).
    if (!(t < 1.0)) {
        done = 1;
        t = 1.0;
    } else if (t < 0.0) {
        t = 0.0;
    }
    const auto f = static_cast<float>(t);
    // From 0 to 10 over 200 ms, 50 ms in gives f = 0.25 and current = 2.5.
    current = from * (1.0f - f) + to * f;
    return done != 0;
}

void FloatBlend::ResetBlend() {
    duration = 0.0f;
    from = to = current = saved;
    // With duration 0, the next Step finishes at saved.
    done = 0;
}

}  // namespace zubo::world
