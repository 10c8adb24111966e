#include "engine/math3d/key_times.h"

namespace zubo::math3d {

void KeyTimes::Clear() {
    times.reset();
    count = 0;
    duration = 0.0;
}

void KeyTimes::Allocate(uint16_t keyCount) {
    count = keyCount;
    times = std::make_unique<float[]>(static_cast<size_t>(keyCount) + 1);
}

void KeyTimes::Reallocate(uint16_t keyCount) {
    if (times && keyCount > count) {
        times.reset();
    }
    count = keyCount;
    if (!times) {
        times = std::make_unique<float[]>(static_cast<size_t>(keyCount) + 1);
    }
}

void KeyTimes::SetUniform(uint16_t keyCount, uint32_t keyDuration) {
    Reallocate(keyCount);
    duration = keyDuration;
    // With fewer than two keys there is no step to divide out.
    const double step = keyCount >= 2 ? duration / (keyCount - 1) : 0.0;
    for (uint16_t i = 0; i < keyCount; ++i) {
        times[i] = static_cast<float>(i * step);
    }
    SetSentinel();
}

void KeyTimes::SetFromIntegers(const uint32_t* keyTimes, uint16_t keyCount) {
    Reallocate(keyCount);
    for (uint16_t i = 0; i < keyCount; ++i) {
        times[i] = static_cast<float>(keyTimes[i]);
    }
    if (keyCount > 0) {
        times[0] = 0.0f;
    }
    duration = keyCount > 0 ? times[keyCount - 1] : 0.0;
    SetSentinel();
}

void KeyTimes::SetTimes(const float* keyTimes, uint16_t keyCount) {
    Reallocate(keyCount);
    for (uint16_t i = 0; i < keyCount; ++i) {
        times[i] = keyTimes[i];
    }
    duration = keyCount > 0 ? times[keyCount - 1] : 0.0;
    SetSentinel();
}

bool KeyTimes::SegmentHolds(uint16_t i, float t, float* fraction) const {
    if (!(times[i] <= t && t < times[i + 1])) {
        return false;
    }
    if (fraction != nullptr) {
        *fraction = (t - times[i]) / (times[i + 1] - times[i]);
    }
    return true;
}

uint16_t KeyTimes::FindSegment(float t, uint16_t hint, float* fraction) const {
    if (count == 0 || !times || hint == kNone || hint + 1 > count) {
        return 0;
    }
    uint16_t i = hint;
    do {
        if (SegmentHolds(i, t, fraction)) {
            return i;
        }
        i = static_cast<uint16_t>(i + 1 == count ? 0 : i + 1);
    } while (i != hint);
    return 0;
}

uint16_t KeyTimes::FindSegmentBackward(float t, uint16_t hint, float* fraction) const {
    if (count == 0 || !times || hint == kNone || hint + 1 > count) {
        return 0;
    }
    uint16_t i = hint;
    do {
        if (SegmentHolds(i, t, fraction)) {
            return i;
        }
        i = static_cast<uint16_t>(i == 0 ? count - 1 : i - 1);
    } while (i != hint);
    return 0;
}

uint16_t KeyTimes::FindNearestKey(float t) const {
    if (count == 0 || !times) {
        return kNone;
    }
    for (uint16_t i = 0; i < count; ++i) {
        if (t == times[i]) {
            return i;
        }
        if (times[i] < t && t < times[i + 1]) {
            // The segment after the last key ends at the sentinel, which is no key.
            if (i + 1 == count) {
                return i;
            }
            return t - times[i] > times[i + 1] - t ? static_cast<uint16_t>(i + 1) : i;
        }
    }
    return kNone;
}

uint32_t KeyTimes::GetDataSize() const { return times ? 4u * count + 20u : 16u; }

}  // namespace zubo::math3d
