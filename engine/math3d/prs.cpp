#include "engine/math3d/prs.h"

#include <cmath>

#include "engine/math3d/euler_angles.h"

namespace zubo::math3d {

void PRS::Lerp(const PRS& other, float t) {
    if (std::isnan(t))
        return;
    if (!position.NearlyEquals(other.position))
        position = Vector3::Lerp(position, other.position, t);
    if (!scale.NearlyEquals(other.scale))
        scale = Vector3::Lerp(scale, other.scale, t);
    if (rotation.NearlyEquals(other.rotation))
        return;
    if (flag != 0) {
        const Vector3 from = QuaternionToEulerYZX(rotation);
        rotation = EulerYZXToQuaternion(Vector3::Lerp(from, QuaternionToEulerYZX(other.rotation), t));
    } else {
        rotation = Quaternion::Slerp(rotation, other.rotation, t);
    }
}

}  // namespace zubo::math3d
