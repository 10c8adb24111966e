/*
 * Keeps colours in time order and blends linearly between the two keys around a requested time.
 * SetKey is the one writer of the keys and of the span. Evaluate folds the time into that span
 * through MapTime before it searches, and both the search and the blend rely on the sorted order.
 */
#include "engine/world/space/light_color_track.h"

#include <algorithm>
#include <cmath>

namespace zubo::world {

void LightColorTrack::SetKey(const ColorF& color, float time) {
    auto at = std::find_if(keys.begin(), keys.end(), [time](const Key& key) { return !(key.time < time); });
    if (at == keys.end())
        keys.push_back({time, color});
    else if (at->time == time)
        at->color = color;
    else
        keys.insert(at, {time, color});
    end = std::max(end, time);
    start = std::min(start, time);
    length = end - start;
    if (keys.size() == 1) {
        highest = color;
        lowest = color;
        return;
    }
    if (color.Pack() > highest.Pack())
        highest = color;
    if (color.Pack() < lowest.Pack())
        lowest = color;
}

float LightColorTrack::MapTime(float time) const {
    float x = time;
    switch (mode) {
        case kClamp:
            return std::clamp(time, start, end);
        case kLimitedRepeat:
            x = std::min(1.0f, time);
            [[fallthrough]];
        case kRepeat:
            // fmod keeps the sign of its first operand, so a time before the start counts back
            // from the end: over 0 to 1, -0.25 gives 1 - 0.25 = 0.75.
            return x >= start ? start + std::fmod(x - start, length) : end + std::fmod(x - start, length);
        case kLimitedPingPong:
            x = std::min(1.0f, time);
            [[fallthrough]];
        case kPingPong: {
            const float m = std::fmod(std::fabs(x - start), 2.0f * length);
            return m > length ? 2.0f * length - m : m;
        }
        default:
            return time;
    }
}

ColorF LightColorTrack::Evaluate(float time) const {
    if (keys.empty())
        return {1.0f, 1.0f, 1.0f, 1.0f};
    if (keys.size() == 1)
        return keys.front().color;
    const float mapped = MapTime(time);
    auto at = std::find_if(keys.begin(), keys.end(), [mapped](const Key& key) { return !(key.time < mapped); });
    if (at == keys.begin())
        return at->color;
    if (at == keys.end())
        return keys.back().color;
    const Key& k0 = *(at - 1);
    const Key& k1 = *at;
    // The mapped time lies after k0 and not after k1, so the divisor is above zero: keys at 0.2
    // and 0.6 read at 0.3 give f = 0.25.
    const float f = (mapped - k0.time) / (k1.time - k0.time);
    return {k0.color.r + (k1.color.r - k0.color.r) * f, k0.color.g + (k1.color.g - k0.color.g) * f,
            k0.color.b + (k1.color.b - k0.color.b) * f, k0.color.a + (k1.color.a - k0.color.a) * f};
}

}  // namespace zubo::world
