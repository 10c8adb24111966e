#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/quaternion.h"

namespace zubo::world {

// Key-framed rotations interpolated by spherical quadrangle interpolation (squad): keys sorted by time,
// each with a control quaternion that CalcControlPoints works out from its neighbours. Owned by its
// maker.
class CQuaternionSplineData {
public:
    struct Key {
        float time = 0.0f;
        Quaternion rotation;
        // Until the first CalcControlPoints, the rotation itself.
        Quaternion control;
    };

    int32_t FindKey(float time) const;
    void AddKey(float time, const Quaternion& rotation) { InsertKey(time, rotation); }
    // A key at the time, or the rotation of a key already there (its control quaternion kept).
    void InsertKey(float time, const Quaternion& rotation);
    // The rotation at the time, clamped to the first and last keys and of unit length; false, out
    // untouched, without keys.
    bool GetValue(Quaternion& out, float time) const;
    bool RemoveKey(float time);
    // Moves the key of exactly that time to the new one, which takes its sorted place.
    void SetKeyTime(float time, float newTime);
    // Turns neighbouring keys into one hemisphere and works out every key's control quaternion.
    void CalcControlPoints();

    size_t GetKeyCount() const { return keys.size(); }
    const Key& KeyAt(size_t index) const { return keys[index]; }

private:
    std::vector<Key> keys;
};

}  // namespace zubo::world
