#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::math3d {

// Keys of one value type sorted by time, with the span they cover and their largest and smallest
// value. A key at a time already present replaces that key's value.
template <typename T>
class KeyCurve {
public:
    struct Key {
        float time;
        T value;
    };

    void AddKey(float time, T value);
    size_t GetKeyCount() const { return keys.size(); }
    const std::vector<Key>& GetKeys() const { return keys; }

    // "ChangeType": 0 clamp, 1 and 2 loop and ping-pong up to 1.0, 3 and 4 the same unbounded.
    uint32_t cycleMode = 0;
    float span = 0.0f;
    float firstTime = 0.0f;
    float lastTime = 0.0f;
    T largest{};
    T smallest{};

protected:
    // The time mapped into the key span by the cycle mode.
    float MapTime(float time) const;
    // The index of the key at or before the time, -1 before the first key.
    int64_t KeyBefore(float time) const;

    std::vector<Key> keys;
};

// A float key curve.
class Curve : public KeyCurve<float> {
public:
    // 0 without keys, the value of a single key.
    float Evaluate(float time) const;
    float Interpolate(float mappedTime) const;

    // "Interpolator": 1 quadratic ease in and out, any other value linear.
    uint32_t interpolator = 0;
};

// Packed 0xAARRGGBB colours, interpolated channel by channel.
class ColorCurve : public KeyCurve<uint32_t> {
public:
    // The keys a time fell between, kept by a caller that evaluates the curve frame after frame: a time
    // between the same keys again needs neither the search nor the key storage. A caller starts a new
    // one whenever the curve changes.
    struct Span {
        enum Kind : uint8_t { kNone, kAnyTime, kConstant, kBetween };
        Kind kind = kNone;
        // The mapped times [from, to) the span holds for.
        float from = 0.0f;
        float to = 0.0f;
        Key first{};
        Key second{};
    };

    // White without keys.
    uint32_t Evaluate(float time) const;
    // The same value, through and into the remembered span.
    uint32_t Evaluate(float time, Span& span) const;
};

// A switch over time: the value of the last key at or before the time.
class BoolCurve : public KeyCurve<uint8_t> {
public:
    // False without keys; the first key's value before it.
    bool Evaluate(float time) const;
};

extern template class KeyCurve<float>;
extern template class KeyCurve<uint32_t>;
extern template class KeyCurve<uint8_t>;

}  // namespace zubo::math3d
