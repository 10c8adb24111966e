#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// Position, rotation quaternion and scale of a sampled pose. With the flag set the rotation is
// interpolated on its three Euler angles instead of along the sphere.
struct PRS {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    uint8_t flag = 0;

    // Moves this pose towards other by t; a NaN t changes nothing. Position and scale go linearly,
    // each left alone when the two are equal within the near tolerance, the rotation by spherical
    // interpolation unless the two are equal within it.
    void Lerp(const PRS& other, float t);

    // Moves each component towards other's by its own factor (position, rotation, scale); a
    // factor of 0 leaves its component. The rotation goes along the sphere, or on its three
    // Euler angles when this record's flag is set.
    void LerpPerComponent(const PRS& other, float positionFactor, float rotationFactor, float scaleFactor);

    // Sign 1 adds other's position and scale and multiplies the rotation by other's on the
    // right; -1 subtracts them and multiplies by other's conjugate. Any other sign, and records
    // whose rotation is held as angles, are left as they are.
    void Combine(const PRS& other, int32_t sign);

    // Adds other's position and scale times weight and turns the rotation by other's, taken from
    // the identity by |weight| along the sphere (inverted for a negative weight): on the right
    // without the order flag, on the left with it. False, nothing changed, when either record
    // holds its rotation as angles.
    bool AccumulateWeighted(const PRS& other, float weight, bool leftOrder);

    // The row-vector placement: scaled, then rotated, then moved.
    _Matrix4<float> ToMatrix() const;
};

}  // namespace zubo::math3d
