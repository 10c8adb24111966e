/*
 * Evaluates keyed curves into a four-component value and measures how long they run. Evaluate
 * picks channels, and EvaluateChannel finds the key span for the time and either takes one key's
 * value or blends two. Keys are raw bytes, read through the offsets below.
 */
#include "engine/material/material_curve_animation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/material/curve_key_span.h"
#include "engine/material/material_easing.h"

namespace zubo::render {
namespace {

using Key = Vespra::CurveData::Key;

// Field offsets of a key, read in the byte order the shader-map archive keeps.
constexpr size_t kTimeAt = 0;
constexpr size_t kValueAt = 4;
constexpr size_t kArriveAt = 8;
constexpr size_t kLeaveAt = 12;
constexpr size_t kTypeAt = 16;

// Copying the bytes avoids alignment and aliasing trouble with a cast pointer. The offset plus the
// size of T must stay within the key.
template <typename T>
T Field(const Key& key, size_t offset) {
    T value;
    std::memcpy(&value, key.data() + offset, sizeof(value));
    return value;
}

float KeyTime(const Key& key) { return Field<float>(key, kTimeAt); }
float KeyValue(const Key& key) { return Field<float>(key, kValueAt); }

// False when the channel has no key.
bool EvaluateChannel(const std::vector<Key>& keys, float time, float& out) {
    const CurveKeySpan span = FindCurveKeySpan(keys.size(), time, [&keys](size_t i) { return KeyTime(keys[i]); });
    if (!span.hasKeys) {
        return false;
    }
    // Outside a segment there is nothing to blend, so the value of the indexed key is held.
    if (!span.inSegment) {
        out = KeyValue(keys[span.index]);
        return true;
    }
    const Key& from = keys[span.index];
    const Key& to = keys[span.index + 1];
    // The easing type comes from the key that ends the segment, not from the one that starts it.
    // The curve leaves with the first key's control and arrives with the second's.
    out =
        static_cast<float>(CurveSegmentValue(Field<int32_t>(to, kTypeAt), span.fraction, KeyValue(from),
                                             Field<float>(from, kLeaveAt), Field<float>(to, kArriveAt), KeyValue(to)));
    return true;
}

}  // namespace

zubo::RefPtr<Vespra::CurveAnimation> MaterialCurveAnimation::Make() { return new MaterialCurveAnimation(); }

void MaterialCurveAnimation::Evaluate(float time, float value[4]) {
    if (data == nullptr) {
        return;
    }
    const std::vector<std::vector<Key>>& channels = data->Curves();
    if (channels.size() == 1) {
        float single = 0.0f;
        if (EvaluateChannel(channels[0], time, single)) {
            std::fill(value, value + 4, single);
        }
        return;
    }
    // Channels past the fourth are ignored, and components without a channel keep the caller's
    // value.
    for (size_t i = 0; i < std::min<size_t>(channels.size(), 4); ++i) {
        EvaluateChannel(channels[i], time, value[i]);
    }
}

float MaterialCurveAnimation::GetDuration() const {
    // A channel with one key yields 0 and so beats the -1. Channels running from 0 to 2 and from 1
    // to 4 give 3.
    float duration = -1.0f;
    if (data == nullptr) {
        return duration;
    }
    for (const std::vector<Key>& keys : data->Curves()) {
        if (!keys.empty()) {
            duration = std::max(duration, KeyTime(keys.back()) - KeyTime(keys.front()));
        }
    }
    return duration;
}

}  // namespace zubo::render
