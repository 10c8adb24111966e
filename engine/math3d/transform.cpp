/*
 * Composes, inverts and converts placement records, which map a point by scale, then rotation,
 * then translation. Because of that order a translation is carried through the other record's
 * scale and rotation before the other's offset is added, and undoing a composition runs the same
 * steps backwards. The kHasRotation flag decides whether a matrix product is done or skipped, so
 * it has to stay in step with the rotation.
 */
#include "engine/math3d/transform.h"

#include <cmath>

namespace zubo::math3d {
namespace {

// value / divisor, or keep when the quotient would not be finite.
float DivideOrKeep(float value, float divisor, float keep) {
    const float quotient = value / divisor;
    // 0 / 0 gives NaN and 1 / 0 an infinity; both fall back to keep, as does a quotient that
    // overflows.
    return std::isfinite(quotient) ? quotient : keep;
}

}  // namespace

bool Transform::HasScale() const {
    return !NearlyEqual(scale.x, 1.0f) || !NearlyEqual(scale.y, 1.0f) || !NearlyEqual(scale.z, 1.0f);
}

Matrix Transform::ToMatrix() const {
    Matrix out = rotation.ToMatrix4();
    if (HasScale())
        out.DoScale(scale);
    out.SetTranslation(translation);
    return out;
}

void Transform::FromMatrix(const Matrix& matrix) {
    Matrix r;
    matrix.Decompose(translation, r, scale);
    // Decompose fills translation and scale directly, but the rotation goes through SetRotation so
    // that the flag is recomputed.
    SetRotation(Matrix3::FromMatrix4(r));
}

Transform& Transform::operator*=(const Transform& b) {
    if (b.HasRotation())
        rotation = HasRotation() ? rotation * b.rotation : b.rotation;
    flags |= b.flags & kHasRotation;
    scale = scale * b.scale;
    translation = translation * b.scale;
    if (b.HasRotation())
        translation = translation * b.rotation;
    translation += b.translation;
    return *this;
}

void Transform::PlaceIn(const Transform& base, uint32_t channels) {
    if ((channels & 7u) == 7u) {
        *this *= base;
        return;
    }
    if ((channels & 4u) != 0) {
        scale = scale * base.scale;
        translation = translation * base.scale;
    }
    if ((channels & 2u) != 0) {
        SetRotation(rotation * base.rotation);
        translation = translation * base.rotation;
    }
    // Without channel 1 the position has still been scaled and turned by the channels above; only
    // this offset is left out.
    if ((channels & 1u) != 0)
        translation += base.translation;
}

void Transform::MakeRelative(const Transform& b) {
    if (b.HasRotation()) {
        const Matrix3 inverseRotation = b.rotation.Transposed();
        rotation = HasRotation() ? rotation * inverseRotation : inverseRotation;
        flags |= kHasRotation;
    }
    for (int i = 0; i < 3; ++i)
        scale[i] = DivideOrKeep(scale[i], b.scale[i], scale[i]);
    // Kept from before the subtraction, as the fallback for a zero scale. With translation 5 and b
    // at 1 with scale 2 the result is (5 - 1) / 2 = 2; with b's scale 0 it stays 5.
    const Vector3 previous = translation;
    Vector3 t = translation - b.translation;
    if (b.HasRotation())
        t = t * b.rotation.Transposed();
    for (int i = 0; i < 3; ++i)
        translation[i] = DivideOrKeep(t[i], b.scale[i], previous[i]);
}

void Transform::Invert() {
    for (int i = 0; i < 3; ++i)
        scale[i] = DivideOrKeep(1.0f, scale[i], scale[i]);
    if (HasRotation()) {
        rotation = rotation.Transposed();
        translation = translation * rotation;
    }
    // Scale and rotation already hold their inverses here. Scale 2 and translation 6 become 0.5
    // and -3: the point 1 maps to 8, and 8 * 0.5 - 3 gives 1 again.
    translation = translation * -scale;
}

Vector3 Transform::Apply(const Vector3& p) const { return (p * scale) * rotation + translation; }

}  // namespace zubo::math3d
