/*
 * Keeps or drops objects by their distance from the camera, against the reach of the fog. Setup
 * has to run again whenever the camera or fog changes, since Cull reads only the stored values.
 */
#include "engine/world/space/fog_culling.h"

#include <cmath>
#include <limits>

#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/scene_environment.h"

namespace zubo::world {
namespace {

constexpr int32_t kExponential = 2;
constexpr int32_t kExponentialSquared = 3;
constexpr int32_t kLinear = 4;

}  // namespace

void FogCulling::Setup(const Matrix& cameraWorld, const FogInfo& fog) {
    // Density 0.01 gives 500 for type 2 and about 223.6 for type 3; both leave a fog factor of
    // e^-5, under 1%.
    cullDistance = std::numeric_limits<float>::max();
    // Exponential fog of density 0 never hides anything.
    if (fog.type == kExponential && fog.density != 0.0f)
        cullDistance = 5.0f / fog.density;
    else if (fog.type == kExponentialSquared && fog.density != 0.0f)
        cullDistance = std::sqrt(5.0f) / fog.density;
    else if (fog.type == kLinear)
        cullDistance = fog.end;
    forward = Vector3(cameraWorld.m[2][0], cameraWorld.m[2][1], cameraWorld.m[2][2]);
    if (const float length = forward.Length(); length > 0.0f)
        forward = forward * (1.0f / length);
    position = Vector3(cameraWorld.m[3][0], cameraWorld.m[3][1], cameraWorld.m[3][2]);
}

bool FogCulling::Cull(ISpaceObject* object) {
    ISpaceNode* node = object != nullptr ? object->GetSpaceNode() : nullptr;
    // True means visible, so an object without a node is kept.
    if (node == nullptr)
        return true;
    const math3d::BoundingBox& box = node->GetBoundingBox(kWorldSpace);
    const Vector3 center = (box.min + box.max) * 0.5f;
    // Half the box diagonal, so the sphere encloses every corner: half extents 1, 1, 1 give about
    // 1.73.
    const float radius = ((box.max - box.min) * 0.5f).Length();
    return (center - position).Length() <= radius + cullDistance;
}

}  // namespace zubo::world
