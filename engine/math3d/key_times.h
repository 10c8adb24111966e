#pragma once

#include <cstdint>
#include <memory>

namespace zubo::math3d {

// The sorted times of an animation's keys. `times` holds count + 1 floats: after the last key a
// sentinel at twice the duration gives the last key's segment an end.
class KeyTimes {
public:
    static constexpr uint16_t kNone = 0xFFFF;

    std::unique_ptr<float[]> times;
    uint16_t count = 0;
    double duration = 0.0;

    KeyTimes() = default;
    KeyTimes(const KeyTimes&) = delete;
    KeyTimes& operator=(const KeyTimes&) = delete;

    // Frees the times; no keys, no duration.
    void Clear();
    // A new zeroed array of count + 1 floats.
    void Allocate(uint16_t keyCount);
    // count keys evenly from 0 to duration. One key lies at 0; no keys leave only the sentinel.
    void SetUniform(uint16_t keyCount, uint32_t keyDuration);
    // The integer times with the first forced to 0; duration is the last time. No keys give an
    // empty list.
    void SetFromIntegers(const uint32_t* keyTimes, uint16_t keyCount);
    // The times as they are; duration is the last time. No keys give an empty list.
    void SetTimes(const float* keyTimes, uint16_t keyCount);

    // The segment i with key i <= t < key i + 1, searched forwards from hint and wrapping round;
    // fraction (when not null) receives the position of t within it. 0 when no segment holds t,
    // there are no keys or hint is kNone or past the keys.
    uint16_t FindSegment(float t, uint16_t hint, float* fraction) const;
    // As FindSegment, searching backwards from hint.
    uint16_t FindSegmentBackward(float t, uint16_t hint, float* fraction) const;
    // The key nearest to t (a tie goes to the earlier key, a time past the last key to the last
    // key); kNone when there are no keys or t lies before the first key.
    uint16_t FindNearestKey(float t) const;

    uint32_t GetDataSize() const;

private:
    // Reuses the array for an equal or smaller count.
    void Reallocate(uint16_t keyCount);
    void SetSentinel() { times[count] = static_cast<float>(2.0 * duration); }
    bool SegmentHolds(uint16_t i, float t, float* fraction) const;
};

}  // namespace zubo::math3d
