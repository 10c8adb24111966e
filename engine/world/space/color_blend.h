#pragma once

#include <cstdint>

#include "engine/math3d/color_f.h"

namespace zubo::world {

// A timed colour change: from the colour at its start to its target over its duration (milliseconds of
// the scene's clock); the saved colour is where a revert returns. A duration not above 0 means no blend
// runs, and setting a colour then sets every stage at once.
struct ColorBlend {
    float start = 0.0f;
    float duration = -1.0f;
    ColorF saved{0.0f, 0.0f, 0.0f, 1.0f};
    ColorF from{0.0f, 0.0f, 0.0f, 1.0f};
    ColorF to{0.0f, 0.0f, 0.0f, 1.0f};
    ColorF current{0.0f, 0.0f, 0.0f, 1.0f};

    // 0xAARRGGBB, each byte / 255.
    void Set(uint32_t argb);
    void Start(uint32_t argb, float durationMs, double nowMs);
    void Revert(float durationMs, double nowMs);
    void ResetBlend();
    // Moves the current colour along the running blend; nothing while none runs.
    void Step(double nowMs);
};

static_assert(sizeof(ColorBlend) == 18 * sizeof(float));

}  // namespace zubo::world
