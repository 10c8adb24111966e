#include "engine/math3d/trans_info.h"

#include <cmath>

#include "engine/math3d/euler_angles.h"
#include "engine/utils/log_front.h"

namespace zubo::math3d {
namespace {

// Scales within this of 1 are left out of the matrix.
constexpr float kUnitScaleTolerance = 0.001f;

Quaternion Blend(const Quaternion& from, const Quaternion& to, float t, bool euler) {
    if (euler) {
        return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t, from.w};
    }
    Quaternion q = Quaternion::Slerp(from, to, t);
    q.Normalize();
    return q;
}

// An Euler pose's fourth word is not read.
bool SameRotation(const Quaternion& a, const Quaternion& b, bool euler) {
    return NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y) && NearlyEqual(a.z, b.z) && (euler || NearlyEqual(a.w, b.w));
}

Matrix3 RotationOf(const TransInfo& pose) {
    Matrix3 r;
    if (pose.IsEuler()) {
        EulerToMatrix3(pose.rotation.x, pose.rotation.y, pose.rotation.z, r, pose.order);
    } else {
        QuaternionToMatrix3(pose.rotation, r);
    }
    return r;
}

}  // namespace

_Matrix4<float> TransInfo::ToMatrix() const {
    _Matrix4<float> m = RotationOf(*this).ToMatrix4();
    if (std::fabs(scale.x - 1.0f) > kUnitScaleTolerance || std::fabs(scale.y - 1.0f) > kUnitScaleTolerance ||
        std::fabs(scale.z - 1.0f) > kUnitScaleTolerance) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                m.m[row][column] *= scale[row];
            }
        }
    }
    m.SetTranslation(position);
    return m;
}

void TransInfo::ToTransform(Transform& out) const {
    out.translation = position;
    out.scale = scale;
    out.SetRotation(RotationOf(*this));
}

void TransInfo::FromMatrix(const _Matrix4<float>& m) {
    _Matrix4<float> r;
    m.Decompose(position, r, scale);
    if (IsEuler()) {
        MatrixToEuler(r, rotation.x, rotation.y, rotation.z, order);
        rotation.w = 0.0f;
    } else {
        rotation = Quaternion::FromRotationMatrix(r);
    }
}

void TransInfo::FromRelativeTransform(const Transform& a, const Transform& b) {
    Transform relative = b;
    relative.MakeRelative(a);
    position = relative.translation;
    scale = relative.scale;
    rotation = Quaternion::FromRotationMatrix(relative.rotation.ToMatrix4());
    order = 0;
}

void TransInfo::Lerp(const TransInfo& other, float t) {
    if (t == 0.0f || std::isnan(t)) {
        return;
    }
    if (!position.NearlyEquals(other.position)) {
        position = Vector3::Lerp(position, other.position, t);
    }
    if (!SameRotation(rotation, other.rotation, IsEuler())) {
        rotation = Blend(rotation, other.rotation, t, IsEuler());
    }
    if (!scale.NearlyEquals(other.scale)) {
        scale = Vector3::Lerp(scale, other.scale, t);
    }
}

void TransInfo::LerpPerChannel(const TransInfo& other, const float t[3]) {
    if (t[0] != 0.0f && !position.NearlyEquals(other.position)) {
        position = Vector3::Lerp(position, other.position, t[0]);
    }
    if (t[1] != 0.0f) {
        rotation = Blend(rotation, other.rotation, t[1], IsEuler());
    }
    if (t[2] != 0.0f && !scale.NearlyEquals(other.scale)) {
        scale = Vector3::Lerp(scale, other.scale, t[2]);
    }
}

void TransInfo::AddSigned(const TransInfo& other, int32_t sign) {
    if (IsEuler() || other.IsEuler()) {
        return;
    }
    if (sign == 1) {
        position = position + other.position;
        scale = scale + other.scale;
        rotation = other.rotation * rotation;
    } else if (sign == -1) {
        position = position - other.position;
        scale = scale - other.scale;
        rotation = other.rotation.Conjugate() * rotation;
    }
}

void TransInfo::Difference(const TransInfo& from, const TransInfo& to, TransInfo& out) {
    if (to.IsEuler()) {
        return;
    }
    out.position = to.position - from.position;
    out.scale = to.scale - from.scale;
    out.rotation = to.rotation * from.rotation.Conjugate();
    out.order = 0;
}

bool TransInfoAdd(TransInfo& pose, const TransInfo& other, float weight, bool postMultiply) {
    if (pose.IsEuler() || other.IsEuler()) {
        common::LogWarning("TransInfo uses euler angles and function 'TransInfoAdd' does not support this now.");
        return false;
    }
    pose.position = pose.position + other.position * weight;
    pose.scale = pose.scale + other.scale * weight;
    Quaternion q = other.rotation;
    if (weight < 0.0f) {
        q = q.Conjugate();
        q.Normalize();
        weight = -weight;
    }
    const Quaternion turn = Quaternion::Slerp(Quaternion(), q, weight);
    pose.rotation = postMultiply ? pose.rotation * turn : turn * pose.rotation;
    return true;
}

}  // namespace zubo::math3d
