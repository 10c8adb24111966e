// Camera auto-occlusion: a model the camera backs into stands in its way and is not drawn.
#include <cmath>

#include "engine/math3d/bounding_box.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace {

constexpr float kGrowth = 0.7f;
// While the model stands in the way its box grows more, so that it does not flicker at the edge.
constexpr float kOccludingGrowth = 1.0f;

// The model its parent node carries; null for none.
const Model* ParentModel(const ISpaceNode& node) {
    const ISpaceNode* parent = node.GetParent();
    ISpaceObject* object = parent != nullptr ? parent->GetObject() : nullptr;
    return object != nullptr && object->GetType() == Model::kModelKind ? dynamic_cast<Model*>(object) : nullptr;
}

}  // namespace

bool Model::UpdateCameraOcclusion() {
    const bool before = occludingCamera;
    bool occludes = false;
    bool hysteresis = false;
    ISpaceNode* node = camAutoOcclusion ? GetSpaceNode() : nullptr;
    const Model* parent = node != nullptr ? ParentModel(*node) : nullptr;
    auto* scene = node != nullptr ? dynamic_cast<IObjectScene*>(node->GetScene()) : nullptr;
    ICamera* camera = scene != nullptr ? scene->GetActiveCamera() : nullptr;
    ISpaceNode* eye = camera != nullptr ? camera->GetSpaceNode() : nullptr;
    if (parent != nullptr && parent->IsOccludingCamera()) {
        occludes = true;
        hysteresis = occludingHysteresis;
    } else if (eye != nullptr) {
        const math3d::BoundingBox local = GetLocalBoundingBox();
        const float radius = local.halfExtents.Length();
        const float distance = (node->GetWorldPosition() - eye->GetWorldPosition()).Length();
        if (distance < 2.0f * radius) {
            float nearZ = 0.0f;
            float farZ = 0.0f;
            camera->GetZRange(nearZ, farZ);
            const math3d::BoundingBox box = GetWorldBox();
            const float grow = before ? kOccludingGrowth : kGrowth;
            const Vector3 half = box.halfExtents + Vector3{grow, grow, grow};
            const Vector3 centre = box.GetCenter();
            int32_t inFront = 0;
            for (int32_t corner = 0; corner < 8; ++corner) {
                const Vector3 point{centre.x + ((corner & 1) != 0 ? half.x : -half.x),
                                    centre.y + ((corner & 2) != 0 ? half.y : -half.y),
                                    centre.z + ((corner & 4) != 0 ? half.z : -half.z)};
                Vector3 seen;
                camera->WorldToCamera(point, seen);
                inFront += seen.z >= nearZ ? 1 : 0;
            }
            occludes = inFront != 0 && inFront != 8;
            hysteresis = occludes;
        }
    }
    occludingCamera = occludes;
    occludingHysteresis = hysteresis;
    // Standing in the way takes the model out of the batches and back.
    if (occludes != before) {
        keysChanged = true;
        MarkBasketRecordsChanged();
    }
    return occludes;
}

}  // namespace zubo::world
