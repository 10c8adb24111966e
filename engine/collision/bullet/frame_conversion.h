#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/vector3.h"

namespace zubo::collision {

// The physics frame is the engine's with z negated: positions flip z, a rotation M (row vectors)
// becomes S * transpose(M) * S with S = diag(1, 1, -1), and back the same way.
inline btVector3 ToPhysics(const Vector3& p) { return {p.x, p.y, -p.z}; }
inline Vector3 FromPhysics(const btVector3& p) { return {p.x(), p.y(), -p.z()}; }
btMatrix3x3 ToPhysics(const math3d::Matrix3& rotation);
math3d::Matrix3 FromPhysics(const btMatrix3x3& basis);

}  // namespace zubo::collision
