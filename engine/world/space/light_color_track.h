#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/color_f.h"

namespace zubo::world {

// A light colour keyed over the day: keys sorted by time, one per time, read through a time mapping.
class LightColorTrack {
public:
    // Time mappings: 0 clamps to the keys, 1 and 2 limit the time to 1 and then repeat (3) or
    // ping-pong (4) over the keys' span; other modes take the time as it is.
    static constexpr uint32_t kClamp = 0;
    static constexpr uint32_t kLimitedRepeat = 1;
    static constexpr uint32_t kLimitedPingPong = 2;
    static constexpr uint32_t kRepeat = 3;
    static constexpr uint32_t kPingPong = 4;

    struct Key {
        float time;
        ColorF color;
    };

    explicit LightColorTrack(uint32_t mode = kLimitedRepeat) : mode(mode) {}

    // Replaces the key at that time or inserts one.
    void SetKey(const ColorF& color, float time);
    // White without keys.
    ColorF Evaluate(float time) const;
    float MapTime(float time) const;

    uint32_t GetMode() const { return mode; }
    void SetMode(uint32_t value) { mode = value; }
    const std::vector<Key>& GetKeys() const { return keys; }
    float GetStart() const { return start; }
    float GetEnd() const { return end; }
    float GetLength() const { return length; }
    const ColorF& GetHighest() const { return highest; }
    const ColorF& GetLowest() const { return lowest; }

private:
    uint32_t mode;
    float length = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    std::vector<Key> keys;
    ColorF highest{1.0f, 1.0f, 1.0f, 1.0f};
    ColorF lowest{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace zubo::world
