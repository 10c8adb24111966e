/*
 * Carries poses between a model's node and Bullet, converting the frame each way; a simulated pose
 * is only stored here, never written to the node.
 */
#include "engine/collision/bullet/model_motion_state.h"

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/world/space/i_model_base.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::collision {

void ModelMotionState::getWorldTransform(btTransform& out) const {
    // Set first so that the early return still leaves a valid transform.
    out.setIdentity();
    world::ISpaceNode* node = model != nullptr ? model->GetSpaceNode() : nullptr;
    if (node == nullptr)
        return;
    out.setBasis(ToPhysics(node->GetWorldRotation()));
    out.setOrigin(ToPhysics(node->GetWorldPosition()));
}

void ModelMotionState::setWorldTransform(const btTransform& transform) {
    lastPosition = FromPhysics(transform.getOrigin());
    lastRotation = FromPhysics(transform.getBasis());
    simulated = true;
}

}  // namespace zubo::collision
