/*
 * Stores rotation keys in time order and blends between the two around a given time. Inserting,
 * removing or moving keys leaves the stored controls as they are, so CalcControlPoints belongs
 * after the last edit and before GetValue.
 */
#include "engine/world/sfx/quaternion_spline.h"

#include "engine/world/sfx/sorted_keys.h"

namespace zubo::world {

int32_t CQuaternionSplineData::FindKey(float time) const { return FindSortedKey(keys, time); }

// FindKey gives -2 for no keys, -1 for a time before the first key, and otherwise the key to
// insert behind. With keys at 0 and 2, a time of 1 finds index 0 and the new key goes to index 1.
void CQuaternionSplineData::InsertKey(float time, const Quaternion& rotation) {
    const int32_t at = FindKey(time);
    // With the control equal to the rotation, both slerps in GetValue agree and the result is a
    // plain slerp.
    const Key key{time, rotation, rotation};
    if (at == -2) {
        keys.push_back(key);
    } else if (at == -1) {
        keys.insert(keys.begin(), key);
    } else if (keys[static_cast<size_t>(at)].time == time) {
        keys[static_cast<size_t>(at)].rotation = rotation;
    } else {
        keys.insert(keys.begin() + at + 1, key);
    }
}

bool CQuaternionSplineData::GetValue(Quaternion& out, float time) const {
    const int32_t at = FindKey(time);
    if (at == -2) {
        return false;
    }
    if (at < 0) {
        out = keys.front().rotation;
        return true;
    }
    const size_t i = static_cast<size_t>(at);
    // On or past the last key there is no keys[i + 1] to blend towards.
    if (i + 1 >= keys.size()) {
        out = keys.back().rotation;
        return true;
    }
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float dt = b.time - a.time;
    // A segment of no duration stands at its later key.
    if (!(dt > 0.0f)) {
        out = b.rotation;
        return true;
    }
    // For keys at 2 and 4, time 2.5 gives s = 0.5 / 2 = 0.25.
    const float s = (time - a.time) / dt;
    const Quaternion along = Quaternion::Slerp(a.rotation, b.rotation, s);
    const Quaternion controls = Quaternion::Slerp(a.control, b.control, s);
    // The weight is 0 at both ends, so the curve passes through the keys, and peaks at 0.5
    // halfway; s = 0.25 gives 0.375.
    Quaternion q = Quaternion::Slerp(along, controls, 2.0f * s * (1.0f - s));
    q.Normalize();
    out = q;
    return true;
}

bool CQuaternionSplineData::RemoveKey(float time) { return RemoveKeyOfTime(keys, time); }

// The binary search of FindKey needs the keys in time order.
void CQuaternionSplineData::SetKeyTime(float time, float newTime) { MoveKeyTime(keys, time, newTime); }

void CQuaternionSplineData::CalcControlPoints() {
    const size_t n = keys.size();
    if (n < 2) {
        return;
    }
    // When the ends match, the neighbours wrap past the duplicate: of 4 keys, the first looks back
    // to index 2 and the last ahead to index 1. Otherwise an end key stands in for its own missing
    // neighbour and adds a zero logarithm.
    const bool cyclic = keys.front().rotation.NearlyEquals(keys.back().rotation);
    for (size_t i = 0; i < n; ++i) {
        const size_t next = i + 1 < n ? i + 1 : (cyclic ? 1 : i);
        const size_t previous = i > 0 ? i - 1 : (cyclic ? n - 2 : i);
        const Quaternion& q = keys[i].rotation;
        for (const size_t neighbour : {next, previous}) {
            // A quaternion and its negative are the same rotation; flipping the stored sign makes
            // the blend take the shorter arc.
            if (q.Dot(keys[neighbour].rotation) < 0.0f) {
                keys[neighbour].rotation = keys[neighbour].rotation * -1.0f;
            }
        }
        // The conjugate is the inverse for unit quaternions, so the keys must be of unit length.
        const Quaternion inverse = q.Conjugate();
        const Quaternion toNext = math3d::QuaternionLog(inverse * keys[next].rotation);
        const Quaternion toPrevious = math3d::QuaternionLog(inverse * keys[previous].rotation);
        const Vector3 sum{toNext.x + toPrevious.x, toNext.y + toPrevious.y, toNext.z + toPrevious.z};
        keys[i].control = q * math3d::QuaternionExp(sum * -0.25f);
    }
}

}  // namespace zubo::world
