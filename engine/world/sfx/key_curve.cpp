/*
 * Keeps keys sorted by time and evaluates them as numbers, packed colours or switches. AddKey
 * maintains the order and the time and value bounds, on which MapTime and KeyBefore depend. Number
 * and colour curves map the time by the cycle mode, find the keys on either side and blend them;
 * BoolCurve steps on the unmapped time. The colour curve can also remember the last segment in the
 * caller's Span, which saves the search while the time stays within it.
 */
#include "engine/world/sfx/key_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zubo::math3d {

template <typename T>
void KeyCurve<T>::AddKey(float time, T value) {
    // Finds the first key not earlier than the time. An equal time replaces the value, so no two
    // keys share a time and interpolation does not divide by zero.
    auto place = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& key, float t) { return key.time < t; });
    if (place != keys.end() && place->time == time)
        place->value = value;
    else
        keys.insert(place, Key{time, value});
    if (keys.size() == 1) {
        firstTime = lastTime = time;
        largest = smallest = value;
    } else {
        firstTime = std::min(firstTime, time);
        lastTime = std::max(lastTime, time);
        largest = std::max(largest, value);
        smallest = std::min(smallest, value);
    }
    span = lastTime - firstTime;
}

template <typename T>
float KeyCurve<T>::MapTime(float time) const {
    // Mode 0 holds the end values, 1 and 3 repeat, 2 and 4 run back and forth, and other modes
    // leave the time alone. Modes 1 and 2 first cap the time at 1.0.
    switch (cycleMode) {
        case 0:
            return std::min(lastTime, std::max(firstTime, time));
        case 1:
        case 3: {
            const float u = cycleMode == 1 ? std::min(1.0f, time) : time;
            // The remainder keeps the sign of its first operand, hence the two bases below. With
            // keys from 0 to 1 in mode 3, 2.25 maps to 0.25 and -0.25 to 0.75.
            const float wrapped = std::fmod(u - firstTime, span);
            return u >= firstTime ? firstTime + wrapped : lastTime + wrapped;
        }
        case 2:
        case 4: {
            const float u = cycleMode == 2 ? std::min(1.0f, time) : time;
            // One period is there and back, twice the span. With keys from 0 to 1 in mode 4, 1.25
            // is past the turn and maps to 2 - 1.25 = 0.75.
            const float r = std::fmod(std::fabs(firstTime - u), 2.0f * span);
            return r <= span ? r : 2.0f * span - r;
        }
        default:
            return time;
    }
}

template <typename T>
int64_t KeyCurve<T>::KeyBefore(float time) const {
    // A key exactly at the time counts as before it. For keys at 0, 1 and 2, time 1 answers 1 and
    // time -0.5 answers -1.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return static_cast<int64_t>(after - keys.begin()) - 1;
}

// The member templates are defined in this source file, so a curve of another value type needs its
// own line here to link.
template class KeyCurve<float>;
template class KeyCurve<uint32_t>;
template class KeyCurve<uint8_t>;

float Curve::Evaluate(float time) const {
    if (keys.empty())
        return 0.0f;
    // A single key has a span of 0, and the remainder by 0 in MapTime would be NaN, so it is
    // answered before mapping.
    if (keys.size() == 1)
        return keys.front().value;
    return Interpolate(MapTime(time));
}

float Curve::Interpolate(float mappedTime) const {
    const int64_t before = KeyBefore(mappedTime);
    if (before < 0)
        return keys.front().value;
    // At or past the last key there is no following key to blend with.
    if (static_cast<size_t>(before) + 1 >= keys.size())
        return keys.back().value;
    const Key& k0 = keys[static_cast<size_t>(before)];
    const Key& k1 = keys[static_cast<size_t>(before) + 1];
    const float f = (mappedTime - k0.time) / (k1.time - k0.time);
    const float change = k1.value - k0.value;
    // Eases in and out with two parabolas that meet halfway. From 0 to 10, a fraction of 0.25
    // gives 1.25, 0.5 gives 5 and 0.75 gives 8.75.
    if (interpolator == 1) {
        const float u = 2.0f * f;
        if (u < 1.0f)
            return k0.value + change / 2.0f * u * u;
        return k0.value - change / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
    }
    // Any interpolator but the ease is linear: answering the time itself would be no value of the curve.
    return k0.value + change * f;
}

namespace {

uint32_t ColorBetween(const KeyCurve<uint32_t>::Key& k0, const KeyCurve<uint32_t>::Key& k1, float mapped) {
    // Infinite key times give no fraction (NaN), and a NaN channel has no byte: take the earlier key.
    const float fraction = (mapped - k0.time) / (k1.time - k0.time);
    const float f = fraction >= 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    uint32_t out = 0;
    // Blends each byte on its own so nothing carries into its neighbour. The fraction of a result
    // is cut off: halfway from 0 to 255 is 127.
    for (int shift = 0; shift < 32; shift += 8) {
        const float c0 = static_cast<float>((k0.value >> shift) & 0xFFu);
        const float c1 = static_cast<float>((k1.value >> shift) & 0xFFu);
        out |= static_cast<uint32_t>(static_cast<uint8_t>(c0 + (c1 - c0) * f)) << shift;
    }
    return out;
}

}  // namespace

uint32_t ColorCurve::Evaluate(float time) const {
    // Without keys all four channels are at 255.
    if (keys.empty())
        return 0xFFFFFFFFu;
    if (keys.size() == 1)
        return keys.front().value;
    const float mapped = MapTime(time);
    const int64_t before = KeyBefore(mapped);
    if (before < 0)
        return keys.front().value;
    if (static_cast<size_t>(before) + 1 >= keys.size())
        return keys.back().value;
    return ColorBetween(keys[static_cast<size_t>(before)], keys[static_cast<size_t>(before) + 1], mapped);
}

uint32_t ColorCurve::Evaluate(float time, Span& span) const {
    // This kind is answered without looking at the keys again, so a caller that changes the curve
    // must start over with a span of kind kNone. The other kinds hold copies of keys and need the
    // same.
    if (span.kind == Span::kAnyTime)
        return span.first.value;
    float mapped = 0.0f;
    if (span.kind != Span::kNone) {
        mapped = MapTime(time);
        // The range includes its start and excludes its end, matching KeyBefore, so the time of a
        // key belongs to the segment it begins.
        if (mapped >= span.from && mapped < span.to)
            return span.kind == Span::kConstant ? span.first.value : ColorBetween(span.first, span.second, mapped);
    }
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (keys.size() <= 1) {
        span.kind = Span::kAnyTime;
        span.first.value = keys.empty() ? 0xFFFFFFFFu : keys.front().value;
        return span.first.value;
    }
    // For any other kind the time was already mapped above.
    if (span.kind == Span::kNone)
        mapped = MapTime(time);
    const int64_t before = KeyBefore(mapped);
    if (before < 0) {
        // Before the first key the value is constant, so the range reaches back without limit; the
        // case below does the same after the last key.
        span = {Span::kConstant, -kInfinity, keys.front().time, keys.front(), {}};
        return span.first.value;
    }
    if (static_cast<size_t>(before) + 1 >= keys.size()) {
        span = {Span::kConstant, keys.back().time, kInfinity, keys.back(), {}};
        return span.first.value;
    }
    const Key& k0 = keys[static_cast<size_t>(before)];
    const Key& k1 = keys[static_cast<size_t>(before) + 1];
    span = {Span::kBetween, k0.time, k1.time, k0, k1};
    return ColorBetween(k0, k1, mapped);
}

bool BoolCurve::Evaluate(float time) const {
    if (keys.empty())
        return false;
    // A value holds until the next key, and the first also covers earlier times. With 1 at time 0
    // and 0 at time 2, 1.9 is true and 2 is false.
    const int64_t before = KeyBefore(time);
    return (before < 0 ? keys.front() : keys[static_cast<size_t>(before)]).value != 0;
}

}  // namespace zubo::math3d
