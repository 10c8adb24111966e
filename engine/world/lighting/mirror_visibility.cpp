/*
 * Decides whether a mirror is to be drawn and, if so, gives its plane. A coarse cull runs first,
 * then a facing test against the mirror's rotated up axis; plane is written only when both pass.
 */
#include "engine/world/lighting/mirror_visibility.h"

#include <cmath>

namespace zubo::world {
namespace {

// The camera must stand this far in front of the surface.
constexpr float kFrontMargin = 0.0001f;

}  // namespace

bool FindReflectionPlane(const MirrorCulling& culling, const MirrorPlacement& mirror, const Vector3& camera,
                         const math3d::Frustum& frustum, std::array<float, 4>& plane) {
    if (culling.radius <= 0.0f) {
        const float reach = mirror.scale.Length();
        if (frustum.CullsBox(mirror.position, Vector3(reach, reach, reach), false))
            return false;
    } else {
        const float dx = culling.center.x - mirror.position.x;
        const float dz = culling.center.z - mirror.position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        const float size = Vector3(mirror.scale.x, 0.0f, mirror.scale.z).Length();
        // With a radius of 10 and x and z scales of 3 and 4, size is 5, so the mirror is kept up
        // to a distance of 15.
        if (culling.radius + size < distance)
            return false;
    }
    Vector3 normal = Vector3(0.0f, 1.0f, 0.0f) * mirror.rotation;
    normal.Normalize();
    if (normal.Dot(camera - mirror.position) <= kFrontMargin)
        return false;
    plane = {normal.x, normal.y, normal.z, normal.Dot(mirror.position)};
    return true;
}

}  // namespace zubo::world
