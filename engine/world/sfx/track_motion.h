#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// A one-dimensional motion over a clock in milliseconds: constant, linear, uniformly accelerated or
// cosine, looped, ping-ponged or played once.
struct TrackMotion {
    enum Mode : uint32_t { kConstant = 0, kLinear = 1, kAccelerated = 2, kCosine = 3 };
    enum Cycle : uint8_t { kLoop = 0, kPingPong = 1, kOnce = 2 };

    // From start to end over the duration in ms; the initial speed (per second) counts in the
    // accelerated mode. A change below 0.0001, or no duration, makes the motion constant.
    void Init(float start, float end, float durationMs, float initialSpeed, uint32_t motionMode, uint8_t motionCycle);
    // The motion of the distance from one point to another; direction becomes the unit direction
    // between them (left unscaled when they lie within 0.0001).
    void InitAlong(const Vector3& from, const Vector3& to, float durationMs, float initialSpeed, uint32_t motionMode,
                   uint8_t motionCycle, Vector3& direction);
    // The time mapped into one period by the cycle; 0 without a period.
    float MapTime(float t) const;
    // The value at the time; an unknown mode leaves out unchanged.
    void Value(float t, float& out) const;
    // A description's cycle word as a cycle; words beyond a byte are no known cycle.
    static uint8_t CycleOf(uint32_t word) { return word < 0xFF ? static_cast<uint8_t>(word) : 0xFF; }
    float ValueAt(float t) const {
        float out = start;
        Value(t, out);
        return out;
    }

    float start = 0.0f;
    // Milliseconds; doubled for ping-pong.
    float period = 0.0f;
    uint32_t mode = kConstant;
    uint8_t cycle = kLoop;
    // Per millisecond, or the amplitude in the cosine mode.
    float speed = 0.0f;
    // Per millisecond squared.
    float acceleration = 0.0f;
};

}  // namespace zubo::world
