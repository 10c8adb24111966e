/*
 * Runs a timed colour change: Start or Revert fixes the end points, and Step moves the current
 * colour between them by the clock.
 */
#include "engine/world/space/color_blend.h"

#include <algorithm>

namespace zubo::world {
namespace {

ColorF Lerp(const ColorF& a, const ColorF& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// While the duration is above 0 only the colour for a later revert changes.
void ColorBlend::Set(uint32_t argb) {
    saved = ColorF(argb);
    if (duration <= 0.0f)
        from = to = current = saved;
}

void ColorBlend::Start(uint32_t argb, float durationMs, double nowMs) {
    // Starting from the current colour avoids a jump when a blend is interrupted.
    from = current;
    to = ColorF(argb);
    duration = durationMs;
    start = static_cast<float>(nowMs);
}

void ColorBlend::Revert(float durationMs, double nowMs) {
    from = current;
    to = saved;
    duration = durationMs;
    start = static_cast<float>(nowMs);
}

void ColorBlend::ResetBlend() {
    duration = 0.0f;
    from = to = current = saved;
}

void ColorBlend::Step(double nowMs) {
    if (duration <= 0.0f)
        return;
    // Start 1000, duration 500 and now 1250 give 0.5; later times hold the target.
    const float t = std::clamp(static_cast<float>((nowMs - start) / duration), 0.0f, 1.0f);
    current = Lerp(from, to, t);
}

}  // namespace zubo::world
