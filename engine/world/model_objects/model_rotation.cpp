// The model's own turning: an amount turned at once or step by step about the node's Y axis.
#include <algorithm>
#include <cmath>

#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

// Below this an amount, a speed or what remains counts as nothing.
constexpr float kSmallestTurn = 0.01f;

}  // namespace

void Model::SetRotateAmount(float amount) {
    rotateRemaining = amount;
    if (std::fabs(amount) < kSmallestTurn)
        return;
    if (rotateSpeed < kSmallestTurn) {
        ApplyFinalRotate();
        return;
    }
    rotating = true;
}

void Model::StepRotate() {
    if (!rotating)
        return;
    const float step = std::copysign(std::min(rotateSpeed, std::fabs(rotateRemaining)), rotateRemaining);
    if (ISpaceNode* node = GetSpaceNode())
        node->RotateY(step);
    rotateRemaining -= step;
    if (std::fabs(rotateRemaining) < kSmallestTurn)
        rotating = false;
}

void Model::ApplyFinalRotate() {
    if (ISpaceNode* node = GetSpaceNode(); node != nullptr && rotateRemaining != 0.0f)
        node->RotateY(rotateRemaining);
    rotateRemaining = 0.0f;
    rotating = false;
}

}  // namespace zubo::world
