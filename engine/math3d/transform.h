#pragma once

#include <cstdint>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// A placement record: a point p maps to ((p scaled componentwise by scale) * rotation) + translation.
// The flags word carries kHasRotation while the rotation differs in any bit from the identity; every
// writer of the rotation recomputes it. No operation lets a zero scale factor put an infinity or NaN
// into a record: a component that would be divided by zero keeps its previous value.
struct Transform {
    static constexpr uint32_t kHasRotation = 2;

    Vector3 translation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Matrix3 rotation;
    uint32_t flags = 0;

    bool HasRotation() const { return (flags & kHasRotation) != 0; }
    void UpdateRotationFlag() { flags = rotation.IsIdentity() ? 0 : kHasRotation; }
    void SetRotation(const Matrix3& r) {
        rotation = r;
        UpdateRotationFlag();
    }
    // Some factor differs from 1 by more than the near tolerance.
    bool HasScale() const;

    // Rows (rotation row i times scale i, 0), the scale only when HasScale, then (translation, 1).
    Matrix ToMatrix() const;
    // Translation, rotation and scale of the matrix's decomposition.
    void FromMatrix(const Matrix& matrix);

    // Composes this record A with b, A applied first.
    Transform& operator*=(const Transform& b);
    // Places this record in a base by the channels it takes over (1 position, 2 rotation, 4 scale): all
    // three compose it with the base; fewer take scale (position and scale), rotation (orientation and
    // position) and position, in that order.
    void PlaceIn(const Transform& base, uint32_t channels);
    // Expresses this record relative to b (the inverse of composing with b).
    void MakeRelative(const Transform& b);
    // In place; exact when the rotation is orthonormal and the scale uniform.
    void Invert();

    Vector3 Apply(const Vector3& p) const;
};

}  // namespace zubo::math3d
