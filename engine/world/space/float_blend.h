#pragma once

#include <cstdint>

namespace zubo::world {

// A timed change of one value: from the value at its start to its target over its duration
// (milliseconds); the saved value is where a revert returns.
struct FloatBlend {
    float start = 0.0f;
    float duration = 0.0f;
    float saved = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    float current = 0.0f;
    uint8_t done = 0;

    void SetAll(float value);
    void Start(float target, float durationMs, double nowMs);
    void Revert(float durationMs, double nowMs);
    // True once the blend has reached its target.
    bool Step(double nowMs);
    void ResetBlend();
};

}  // namespace zubo::world
