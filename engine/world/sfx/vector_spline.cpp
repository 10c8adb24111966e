/*
 * Keeps vector keys in time order and interpolates between them, in straight lines or along
 * Hermite curves with a tangent at each key. Interpolate finds the segment and settles the times
 * outside one, so each spline class supplies just the blend inside it. For the curved kind
 * CalcTangents has to run once the keys are in place: Insert and SetKeyValue leave the existing
 * tangents as they were, and GetValue uses them as stored. In a closed spline the last key stands
 * for the first point again.
 */
#include "engine/world/sfx/vector_spline.h"

#include <algorithm>
#include <cmath>

#include "engine/math3d/hermite_basis.h"
#include "engine/world/sfx/sorted_keys.h"

namespace zubo::world {
namespace {

// The slope between two keys; keys of one time have none.
Vector3 Slope(const CVectorSplineBaseData::Key& from, const CVectorSplineBaseData::Key& to) {
    const float dt = to.time - from.time;
    return dt > 0.0f ? (to.value - from.value) * (1.0f / dt) : Vector3();
}

// A zero vector has no direction, so it is passed through instead of being normalised.
Vector3 UnitOrZero(const Vector3& v) { return v.IsZero() ? v : v.Normalized(); }

}  // namespace

// The callers here take -2 as no keys, -1 as a time before the first key, and any other result as
// the index of the key at or before the time.
int32_t CVectorSplineBaseData::FindKey(float time) const { return FindSortedKey(keys, time); }

bool CVectorSplineBaseData::GetKey(size_t index, float& time, Vector3& value) const {
    if (index >= keys.size()) {
        return false;
    }
    time = keys[index].time;
    value = keys[index].value;
    return true;
}

bool CVectorSplineBaseData::RemoveKey(float time) { return RemoveKeyOfTime(keys, time); }

void CVectorSplineBaseData::SetClosed(bool close) {
    // Closing overwrites the last key's value with the first's; opening the spline again does not
    // bring the old value back.
    closed = close;
    if (closed && !keys.empty()) {
        keys.back().value = keys.front().value;
    }
}

void CVectorSplineBaseData::SetKeyValue(size_t index, const Vector3& value) {
    if (index < keys.size()) {
        keys[index].value = value;
    }
}

// The binary search of FindKey needs the keys in time order.
void CVectorSplineBaseData::SetKeyTime(float time, float newTime) { MoveKeyTime(keys, time, newTime); }

void CVectorSplineBaseData::ScaleTime(float factor) {
    if (keys.empty()) {
        return;
    }
    for (Key& key : keys) {
        key.time *= factor;
    }
    // The end is taken from the last key, not scaled, so an end time that lay beyond the keys is
    // dropped.
    endTime = keys.back().time;
}

void CVectorSplineBaseData::ScaleValue(float factor) {
    for (Key& key : keys) {
        key.value = key.value * factor;
    }
}

// The key list must not be empty; both callers have checked an index against it first.
void CVectorSplineBaseData::MirrorEnds(const Vector3& value) {
    keys.front().value = value;
    keys.back().value = value;
}

void CVectorSplineBaseData::Insert(float time, const Vector3& value, bool firstSetsEnd) {
    const int32_t at = FindKey(time);
    Key key;
    key.time = time;
    key.value = value;
    if (at == -2) {
        keys.push_back(key);
        // Without this the first key can only raise the end time through the max below. With it, a
        // first key at -5 sets the end to -5 even if the end was 0.
        if (firstSetsEnd) {
            endTime = time;
        }
    } else if (at == -1) {
        keys.insert(keys.begin(), key);
    } else if (keys[static_cast<size_t>(at)].time == time) {
        keys[static_cast<size_t>(at)].value = value;
        const size_t index = static_cast<size_t>(at);
        // Either end key of a closed spline stands for the same point, so replacing one value has
        // to change both.
        if (closed && (index == 0 || index + 1 == keys.size())) {
            MirrorEnds(value);
        }
    } else {
        keys.insert(keys.begin() + at + 1, key);
    }
    endTime = std::max(endTime, time);
}

template <typename Blend>
bool CVectorSplineBaseData::Interpolate(Vector3& out, float time, const Blend& blend) const {
    const int32_t at = FindKey(time);
    if (at == -2) {
        return false;
    }
    if (at < 0) {
        out = keys.front().value;
        return true;
    }
    const size_t i = static_cast<size_t>(at);
    if (i + 1 >= keys.size()) {
        out = keys.back().value;
        return true;
    }
    const float dt = keys[i + 1].time - keys[i].time;
    // A segment of no duration stands at its later key.
    if (!(dt > 0.0f)) {
        out = keys[i + 1].value;
        return true;
    }
    // The blend gets the fraction within the segment and its duration: for keys at 2 and 6, time 3
    // gives 0.25 and 4.
    out = blend(keys[i], keys[i + 1], (time - keys[i].time) / dt, dt);
    return true;
}

bool CVectorSplineDataLine::GetValue(Vector3& out, float time) const {
    return Interpolate(out, time,
                       [](const Key& a, const Key& b, float s, float) { return a.value * (1.0f - s) + b.value * s; });
}

void CVectorSplineDataTNS::SetKeyValue(size_t index, const Vector3& value) {
    CVectorSplineBaseData::SetKeyValue(index, value);
    if (closed && index < keys.size() && (index == 0 || index + 1 == keys.size())) {
        MirrorEnds(value);
    }
}

bool CVectorSplineDataTNS::GetValue(Vector3& out, float time) const {
    // Past the end a closed loop starts again: time in (0, end].
    if (closed && keys.size() >= 3 && endTime > 0.0f && time > endTime) {
        // With an end of 10, time 25 becomes 5. Time 20 gives 0 and is moved to 10, so a whole
        // number of rounds lands on the last key.
        time = std::fmod(time, endTime);
        if (time == 0.0f) {
            time = endTime;
        }
    }
    return Interpolate(out, time, [](const Key& a, const Key& b, float s, float dt) {
        // Tangents are stored per unit of time, while the blend runs over a fraction from 0 to 1,
        // so they are scaled by the segment's duration.
        const Vector3 t0 = a.tangent * dt;
        const Vector3 t1 = b.tangent * dt;
        const float u[4] = {s * s * s, s * s, s, 1.0f};
        // [u] · H gives the weights of the points and of the tangents.
        float w[4];
        for (int c = 0; c < 4; ++c) {
            w[c] = 0.0f;
            for (int r = 0; r < 4; ++r) {
                w[c] += u[r] * HermiteBasisMatrix.m[r][c];
            }
        }
        return a.value * w[0] + b.value * w[1] + t0 * w[2] + t1 * w[3];
    });
}

// Gives the tangent at which the segment leaving key i has no curvature at its start, given the
// tangent at its far end. In one dimension, slope 2 and next tangent 4 give (6 - 4) / 2 = 1. The
// last key has no such segment and keeps its tangent; i must be a valid index.
Vector3 CVectorSplineDataTNS::GetStartTangent(size_t i) const {
    if (i + 1 >= keys.size()) {
        return keys[i].tangent;
    }
    return (Slope(keys[i], keys[i + 1]) * 3.0f - keys[i + 1].tangent) * 0.5f;
}

// The mirror of GetStartTangent for the segment arriving at key i. The first key has none and
// keeps its tangent.
Vector3 CVectorSplineDataTNS::GetEndTangent(size_t i) const {
    if (i == 0 || i >= keys.size()) {
        return i < keys.size() ? keys[i].tangent : Vector3();
    }
    return (Slope(keys[i - 1], keys[i]) * 3.0f - keys[i - 1].tangent) * 0.5f;
}

// The direction that bisects the path through a key, as a unit vector or zero. With the neighbours
// at (-1,0,0) and (0,1,0) around the origin, the unit vectors differ by (1,1,0), giving about
// (0.71,0.71,0). Where a neighbour coincides with the key, a stored tangent stands in for the
// missing direction. If the path turns straight back, the result is zero.
Vector3 CVectorSplineDataTNS::DirectionTangent(size_t after, size_t at, size_t before) const {
    Vector3 d1 = keys[after].value - keys[at].value;
    Vector3 d2 = keys[before].value - keys[at].value;
    if (d1.IsZero()) {
        d1 = keys[at].tangent;
    }
    if (d2.IsZero()) {
        d2 = keys[before].tangent;
    }
    return UnitOrZero(UnitOrZero(d1) - UnitOrZero(d2));
}

void CVectorSplineDataTNS::CalcTangents() {
    const size_t n = keys.size();
    if (n < 2) {
        return;
    }
    // Inner keys come first because the open ends below are derived from their neighbours'
    // tangents.
    for (size_t i = 1; i + 1 < n; ++i) {
        keys[i].tangent = DirectionTangent(i + 1, i, i - 1);
    }
    if (closed) {
        // The last key repeats the first point, so the key before the first is n - 2.
        keys[0].tangent = DirectionTangent(1, 0, n - 2);
        keys[n - 1].tangent = keys[0].tangent;
    } else {
        keys[0].tangent = GetStartTangent(0);
        keys[n - 1].tangent = GetEndTangent(n - 1);
    }
    for (int pass = 0; pass < 3; ++pass) {
        SmoothTangents();
    }
}

void CVectorSplineDataTNS::SmoothTangents() {
    const size_t n = keys.size();
    if (n < 2) {
        return;
    }
    // Results are collected apart so that every key is smoothed from the tangents of the previous
    // pass, whatever the loop order.
    std::vector<Vector3> smoothed(n);
    const auto weighted = [](const Vector3& a, float wa, const Vector3& b, float wb) {
        const float total = wa + wb;
        return total > 0.0f ? (a * wa + b * wb) * (1.0f / total) : (a + b) * 0.5f;
    };
    if (closed) {
        const float first = keys[1].time - keys[0].time;
        const float last = keys[n - 1].time - keys[n - 2].time;
        // The segment arriving at the first point is the last one, so its duration takes the place
        // of in, as for the inner keys below.
        smoothed[0] = weighted(GetStartTangent(0), last, GetEndTangent(n - 1), first);
    } else {
        smoothed[0] = GetStartTangent(0);
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        const float in = keys[i].time - keys[i - 1].time;
        const float out = keys[i + 1].time - keys[i].time;
        // Each side is weighted by the other side's duration, so the shorter segment counts more:
        // with in 1 and out 3, the arriving tangent weighs 3/4 and the leaving one 1/4.
        smoothed[i] = weighted(GetStartTangent(i), in, GetEndTangent(i), out);
    }
    smoothed[n - 1] = closed ? smoothed[0] : GetEndTangent(n - 1);
    // Where the speed into and out of a key differ, its tangent shrinks.
    for (size_t i = 1; i + 1 < n; ++i) {
        const float in = keys[i].time - keys[i - 1].time;
        const float out = keys[i + 1].time - keys[i].time;
        const float vIn = in > 0.0f ? (keys[i].value - keys[i - 1].value).Length() / in : 0.0f;
        const float vOut = out > 0.0f ? (keys[i + 1].value - keys[i].value).Length() / out : 0.0f;
        const float sum = vIn + vOut;
        if (sum != 0.0f) {
            // The factor is 1 for equal speeds and falls as they part: speeds 1 and 3 give 12 / 16
            // = 0.75, and a standstill on one side gives 0.
            smoothed[i] = smoothed[i] * (4.0f * vIn * vOut / (sum * sum));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        keys[i].tangent = smoothed[i];
    }
}

// The caller owns the result and has to expect null for a kind not listed.
std::unique_ptr<CVectorSplineBaseData> CreateVectorSpline(int32_t kind) {
    switch (kind) {
        case CVectorSplineBaseData::kLine:
            return std::make_unique<CVectorSplineDataLine>();
        case CVectorSplineBaseData::kTNS:
            return std::make_unique<CVectorSplineDataTNS>();
        default:
            return nullptr;
    }
}

}  // namespace zubo::world
