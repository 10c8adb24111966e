#include "engine/world/scene/billboard_basis.h"

#include <cmath>

namespace zubo::world {
namespace {

// Below this squared length a unit-sized direction counts as none.
constexpr float kTiny = 1e-12f;
// A part across an axis this small, squared, beside the whole vector's: the vector lies along the axis.
constexpr float kAlong = 1e-10f;
const Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
const Vector3 kWorldForward{0.0f, 0.0f, 1.0f};

bool IsNone(const Vector3& v) { return !(v.LengthSquared() > kTiny); }

// Rows right, up, forward of a frame facing along `ahead`, its up as near the hint as it can be; the
// fallback hint serves where the first is parallel to `ahead`.
math3d::Matrix3 Frame(Vector3 ahead, const Vector3& hint, const Vector3& fallback) {
    if (IsNone(ahead))
        ahead = kWorldForward;
    ahead.Normalize();
    Vector3 right = hint.Cross(ahead);
    if (IsNone(right))
        right = fallback.Cross(ahead);
    if (IsNone(right))
        right = (std::fabs(ahead.y) < 0.9f ? kWorldUp : kWorldForward).Cross(ahead);
    right.Normalize();
    math3d::Matrix3 out;
    out.SetRow(0, right);
    out.SetRow(1, ahead.Cross(right));
    out.SetRow(2, ahead);
    return out;
}

// The vector without its part along the unit axis; none when the vector lies along it.
Vector3 Across(const Vector3& v, const Vector3& axis) {
    const Vector3 across = v - axis * v.Dot(axis);
    return across.LengthSquared() > kAlong * v.LengthSquared() ? across : Vector3(0.0f, 0.0f, 0.0f);
}

}  // namespace

void BillboardBasis::Prepare(const Matrix& cameraWorld) {
    position = cameraWorld.GetTranslation();
    up = (kWorldUp.TransformAffine(cameraWorld) - position).Normalized();
    forward = (kWorldForward.TransformAffine(cameraWorld) - position).Normalized();
    built.fill(false);
    prepared = true;
}

bool BillboardBasis::Orient(int32_t type, const Vector3& objectPosition, math3d::Matrix3& out) {
    if (type < kFirstType || type > kLastType)
        return false;
    if (type > 3) {
        out = Build(type, objectPosition);
        return true;
    }
    const auto slot = static_cast<size_t>(type - kFirstType);
    if (!built[slot]) {
        cached[slot] = Build(type, objectPosition);
        built[slot] = true;
    }
    out = cached[slot];
    return true;
}

math3d::Matrix3 BillboardBasis::Build(int32_t type, const Vector3& objectPosition) const {
    const Vector3 toObject = objectPosition - position;
    switch (type) {
        case 1:
            return Frame(forward, up, kWorldUp);
        case 2: {
            Vector3 flat(forward.x, 0.0f, forward.z);
            if (IsNone(flat))
                flat = Vector3(up.x, 0.0f, up.z);
            return Frame(flat, kWorldUp, kWorldUp);
        }
        case 3:
            return Frame(forward, kWorldUp, up);
        case 4: {
            Vector3 ahead = IsNone(up) ? toObject : Across(toObject, up);
            if (IsNone(ahead))
                ahead = forward;
            return Frame(ahead, up, kWorldUp);
        }
        default: {
            const Vector3 axis = IsNone(forward) ? kWorldForward : forward;
            Vector3 top = Across(toObject, axis);
            if (IsNone(top))
                top = up;
            return Frame(axis, top, kWorldUp);
        }
    }
}

}  // namespace zubo::world
