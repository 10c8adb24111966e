/*
 * Interpolates and adds poses in place, and turns a pose into a matrix. The rotation is stored as
 * a quaternion whatever the flag says: the flag makes the interpolating methods pass through Euler
 * angles and back, and makes the adding methods refuse. Scale adds just as position does, so the
 * neutral scale of an added record is 0, not 1.
 */
#include "engine/math3d/prs.h"

#include <cmath>
#include <cstdlib>

#include "engine/math3d/euler_angles.h"

namespace zubo::math3d {

void PRS::Lerp(const PRS& other, float t) {
    if (std::isnan(t))
        return;
    if (!position.NearlyEquals(other.position))
        position = Vector3::Lerp(position, other.position, t);
    if (!scale.NearlyEquals(other.scale))
        scale = Vector3::Lerp(scale, other.scale, t);
    // The rotation has to stay last, since this return leaves the method.
    if (rotation.NearlyEquals(other.rotation))
        return;
    // This record's flag alone decides; other's rotation is converted to angles in the same way.
    if (flag != 0) {
        const Vector3 from = QuaternionToEulerYZX(rotation);
        rotation = EulerYZXToQuaternion(Vector3::Lerp(from, QuaternionToEulerYZX(other.rotation), t));
    } else {
        rotation = Quaternion::Slerp(rotation, other.rotation, t);
    }
}

void PRS::LerpPerComponent(const PRS& other, float positionFactor, float rotationFactor, float scaleFactor) {
    if (positionFactor != 0.0f)
        position = Vector3::Lerp(position, other.position, positionFactor);
    if (scaleFactor != 0.0f)
        scale = Vector3::Lerp(scale, other.scale, scaleFactor);
    if (rotationFactor == 0.0f)
        return;
    if (flag != 0) {
        const Vector3 from = QuaternionToEulerYZX(rotation);
        rotation = EulerYZXToQuaternion(Vector3::Lerp(from, QuaternionToEulerYZX(other.rotation), rotationFactor));
    } else {
        rotation = Quaternion::Slerp(rotation, other.rotation, rotationFactor);
    }
}

void PRS::Combine(const PRS& other, int32_t sign) {
    if (flag != 0 || other.flag != 0)
        return;
    if (sign == 1) {
        position = position + other.position;
        scale = scale + other.scale;
        // As b * a applies a first, other's turn acts before this pose's. The conjugate in the
        // branch below takes it off again, given a unit quaternion.
        rotation = rotation * other.rotation;
    } else if (sign == -1) {
        position = position - other.position;
        scale = scale - other.scale;
        rotation = rotation * other.rotation.Conjugate();
    }
}

bool PRS::AccumulateWeighted(const PRS& other, float weight, bool leftOrder) {
    if (flag != 0 || other.flag != 0)
        return false;
    position = position + other.position * weight;
    scale = scale + other.scale * weight;
    // A weight of -0.5 with a 90 degree turn goes 45 degrees from the identity, and the conjugate
    // then reverses it.
    Quaternion turn = Quaternion::Slerp(Quaternion(), other.rotation, std::abs(weight));
    if (weight < 0.0f)
        turn = turn.Conjugate();
    rotation = leftOrder ? turn * rotation : rotation * turn;
    return true;
}

_Matrix4<float> PRS::ToMatrix() const {
    _Matrix4<float> m = _Matrix4<float>::FromQuaternion(rotation);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Under row vectors, multiplying row i by scale[i] scales before the rotation.
            m.m[row][column] *= scale[row];
        }
    }
    m.SetTranslation(position);
    return m;
}

}  // namespace zubo::math3d
