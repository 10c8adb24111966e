/*
 * Builds track rotations from directions, rolls and axes, and evaluates cubic Bezier points.
 */
#include "engine/world/sfx/track_math.h"

#include <cmath>

#include "engine/math3d/matrix4.h"

namespace zubo::math3d {
Matrix3 Matrix3FromDirection(const Vector3& forward, const Vector3& upHint) {
    return Matrix3::FromMatrix4(Matrix::FromDirectionAndUp(forward, upHint));
}

Matrix3 MakeRotationFromDirection(const Vector3& direction, float roll) {
    Vector3 z = direction.IsZero() ? Vector3{0.0f, 0.0f, 1.0f} : direction.Normalized();
    Matrix3 basis;
    // Directions within about 0.8 degrees of +Z keep the default basis.
    if (z.z < 0.9999f) {
        // Y crossed with a nearly vertical direction would be close to zero, so X stands in. For
        // (0, 1, 0) the rows become (0, 0, 1), (1, 0, 0) and (0, 1, 0).
        const Vector3 reference = std::fabs(z.y) > 0.9999f ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
        const Vector3 x = reference.Cross(z).Normalized();
        basis.SetRow(0, x);
        basis.SetRow(1, z.Cross(x));
        basis.SetRow(2, z);
    }
    Matrix3 turn;
    const float c = std::cos(roll), s = std::sin(roll);
    turn.SetRow(0, {c, s, 0.0f});
    turn.SetRow(1, {-s, c, 0.0f});
    return turn * basis;
}

Matrix3 MakeAxisAngleRotation(const Vector3& axis, float angle) {
    return Matrix3::FromMatrix4(Matrix::MakeRotationAxis(axis, angle));
}

Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
}

}  // namespace zubo::math3d
