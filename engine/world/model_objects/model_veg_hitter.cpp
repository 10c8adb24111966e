// The vegetation hitter a model carries.
#include <algorithm>

#include "engine/math3d/bounding_box.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/veg_hitter.h"

namespace zubo::world {
namespace {

// Gives null when the scene, its effect services or their vegetation host is missing, so callers
// test one pointer.
IVegHitterHost* VegetationOf(INodeScene* scene) {
    ISfxSceneServices* services = scene != nullptr ? scene->GetSfxSceneServices() : nullptr;
    return services != nullptr ? services->GetVegHitterHost() : nullptr;
}

}  // namespace

void Model::SetVegHitterEnable(bool enable) {
    if (!enable) {
        VegHitter::Delete(vegHitter);
        vegHitter = nullptr;
        return;
    }
    ISpaceNode* node = GetSpaceNode();
    IVegHitterHost* vegetation = node != nullptr ? VegetationOf(node->GetScene()) : nullptr;
    // A second enable keeps the present hitter. A model outside a scene with vegetation gets none,
    // and the request is not remembered.
    if (vegHitter != nullptr || vegetation == nullptr)
        return;
    vegHitter = VegHitter::New();
    if (vegHitter == nullptr)
        return;
    vegetation->AddHitter(vegHitter);
    vegHitter->SetPosition(node->GetWorldPosition());
    const Vector3& half = node->GetBoundingBox(kWorldSpace).halfExtents;
    // A radius set beforehand wins; otherwise the wider horizontal half extent is used and height
    // is ignored. Half extents of 0.4, 0.9 and 0.6 give 0.6.
    vegHitter->SetRadius(vegHitterRadius > 0.0f ? vegHitterRadius : std::max(half.x, half.z));
}

// The value is kept for later enables as well as given to a present hitter.
void Model::SetVegHitterRadius(float radius) {
    vegHitterRadius = radius;
    if (vegHitter != nullptr)
        vegHitter->SetRadius(radius);
}

void Model::MoveVegHitter() {
    if (ISpaceNode* node = GetSpaceNode(); vegHitter != nullptr && node != nullptr)
        vegHitter->SetPosition(node->GetWorldPosition());
}

// Adds the hitter to the given scene's vegetation or takes it out. The hitter itself lives on, so
// it can leave one scene and join another with its radius kept.
void Model::JoinVegetation(INodeScene* scene, bool join) {
    IVegHitterHost* vegetation = VegetationOf(scene);
    if (vegHitter == nullptr || vegetation == nullptr)
        return;
    if (join)
        vegetation->AddHitter(vegHitter);
    else
        vegetation->RemoveHitter(vegHitter);
}

}  // namespace zubo::world
