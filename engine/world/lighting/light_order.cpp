#include "engine/world/lighting/light_order.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/math3d/vector3.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_light.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace {

// Where a light stands for the order: its scene (null when it is not placed), its position and the
// position of its scene's active camera.
struct Placement {
    const IObjectScene* scene = nullptr;
    Vector3 position;
    Vector3 eye;
};

Placement PlacementOf(ILight& light) {
    Placement placement;
    ISpaceNode* node = light.GetSpaceNode();
    auto* scene = node != nullptr ? dynamic_cast<IObjectScene*>(node->GetScene()) : nullptr;
    ICamera* camera = scene != nullptr ? scene->GetActiveCamera() : nullptr;
    ISpaceNode* eye = camera != nullptr ? camera->GetSpaceNode() : nullptr;
    if (eye == nullptr)
        return placement;
    placement.scene = scene;
    placement.position = node->GetWorldPosition();
    placement.eye = eye->GetWorldPosition();
    return placement;
}

// The squared distance, a light placed at NaN as far as can be: NaN compares with nothing and would leave the
// order no order at all, which sorting may not be given.
float Farness(const Vector3& offset) {
    const float squared = offset.LengthSquared();
    return std::isnan(squared) ? std::numeric_limits<float>::infinity() : squared;
}

}  // namespace

bool LightOrder(ILight* a, ILight* b) {
    const Placement pa = PlacementOf(*a);
    const Placement pb = PlacementOf(*b);
    if (pa.scene == nullptr || pb.scene == nullptr) {
        if ((pa.scene == nullptr) != (pb.scene == nullptr))
            return pa.scene != nullptr;
        return std::less<ILight*>()(a, b);
    }
    if (pa.scene != pb.scene)
        return std::less<const IObjectScene*>()(pa.scene, pb.scene);
    if (a->GetSortPriority() != b->GetSortPriority())
        return a->GetSortPriority() > b->GetSortPriority();
    const bool aDirectional = a->GetLightType() == ILight::kDirectional;
    const bool bDirectional = b->GetLightType() == ILight::kDirectional;
    if (aDirectional != bDirectional)
        return aDirectional;
    return Farness(pa.eye - pb.position) > Farness(pa.eye - pa.position);
}

}  // namespace zubo::world
