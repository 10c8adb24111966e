#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// The pose of one node or bone: a position, a rotation and a scale. With order 0 the rotation is a
// quaternion (x, y, z, w); with an Euler order (1 to 6, euler_angles.h) it holds three angles in x, y
// and z and a w that nothing reads. The identity is position 0, quaternion (0, 0, 0, 1), scale 1.
struct TransInfo {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    uint8_t order = 0;

    bool IsEuler() const { return order != 0; }

    // The row-vector placement: rotated (by the angles in the pose's order, or the quaternion), each
    // axis row scaled where the scale differs from 1 by more than 0.001 on some axis, then moved.
    _Matrix4<float> ToMatrix() const;
    // The same as a placement record.
    void ToTransform(Transform& out) const;
    // The matrix's translation, scale and rotation: as angles in the pose's order when it has one
    // (w 0), else as a quaternion.
    void FromMatrix(const _Matrix4<float>& m);
    // The pose of b relative to a (b composed with the inverse of a), its rotation a quaternion.
    void FromRelativeTransform(const Transform& a, const Transform& b);

    // Moves this pose towards other by t; t of 0 or NaN changes nothing. Position and scale go
    // linearly, each left alone where the two are equal within 0.0001; the rotation along the shorter
    // arc (normalised) unless equal within it, or on its three angles for an Euler pose.
    void Lerp(const TransInfo& other, float t);
    // The same with a factor for each of position, rotation and scale; a factor of 0 leaves its part.
    void LerpPerChannel(const TransInfo& other, const float t[3]);
    // LerpPerChannel of poses[i] towards others[i] by factors[i] for every i below count, with the
    // same results: the rotations' arc functions run as one pass over all poses, so the calls of
    // one pose need not wait for the last pose's.
    static void LerpPerChannel(TransInfo* poses, const TransInfo* others, const float (*factors)[3], size_t count);
    // Sign 1 adds other's position and scale and turns the rotation by other's (other x rotation);
    // -1 subtracts them and turns by other's inverse. Any other sign, and Euler poses, change nothing.
    void AddSigned(const TransInfo& other, int32_t sign);
    // out = to - from in position and scale, to x from^-1 in rotation, for a quaternion pose to; an
    // Euler one leaves out as it was.
    static void Difference(const TransInfo& from, const TransInfo& to, TransInfo& out);
};

// Adds other's position and scale times weight and turns pose's rotation by other's, taken from the
// identity by |weight| along the sphere (inverted for a negative weight): rotation x turn with
// postMultiply, turn x rotation without. Euler poses are refused with a warning (false, unchanged).
bool TransInfoAdd(TransInfo& pose, const TransInfo& other, float weight, bool postMultiply);

}  // namespace zubo::math3d
