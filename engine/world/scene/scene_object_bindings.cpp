// Objects that follow a socket of another object of the scene, or hold a physics constraint there.
#include <algorithm>

#include "engine/math3d/euler_angles.h"
#include "engine/world/space/i_model_base.h"
#include "engine/world/space/i_physics_constraints.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// The row-vector product X, Y, Z of the limits' angles.
constexpr int kLimitOrder = 1;

// The cast relies on the objects' nodes being SpaceNode; a null node stays null.
SpaceNode* ObjectNode(ISpaceObject* object) { return static_cast<SpaceNode*>(object->GetSpaceNode()); }

// The world matrix of the object's socket, or of its node for a negative socket; false when it has no
// such socket.
bool SocketWorldMatrix(ISpaceObject* object, int32_t socket, Matrix& out) {
    // This branch needs an object with a node, which BindObject has checked for both sides.
    if (socket < 0) {
        out = ObjectNode(object)->GetWorldMatrix();
        return true;
    }
    auto* model = dynamic_cast<IModel*>(object);
    return model != nullptr && model->GetSocketMatrix(static_cast<uint16_t>(socket & 0xFFFF), out);
}

bool IsPhysical(ISpaceObject* object) {
    auto* model = dynamic_cast<IModelBase*>(object);
    return model != nullptr && model->HasPhysics();
}

// Limits of at least half a turn either way on each axis hold nothing back, so UpdateBindings can
// skip the conversion to angles.
bool IsFullTurn(const Vector3& minimum, const Vector3& maximum) {
    return minimum.x <= -Scene::kPi && minimum.y <= -Scene::kPi && minimum.z <= -Scene::kPi &&
           maximum.x >= Scene::kPi && maximum.y >= Scene::kPi && maximum.z >= Scene::kPi;
}

// The placement's rotation with each angle clamped; its scale and translation kept.
void HoldToLimits(Matrix& placement, const Vector3& minimum, const Vector3& maximum) {
    const Vector3 scale(placement.GetRow(0).Length(), placement.GetRow(1).Length(), placement.GetRow(2).Length());
    // A zero axis has no direction to recover, and the divisions below would fail; such a
    // placement stays unclamped.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
        return;
    Matrix rotation = placement;
    // The angles can be read only from rows of unit length, so the scale is taken out here and put
    // back at the end.
    rotation.SetRow(0, placement.GetRow(0) * (1.0f / scale.x));
    rotation.SetRow(1, placement.GetRow(1) * (1.0f / scale.y));
    rotation.SetRow(2, placement.GetRow(2) * (1.0f / scale.z));
    float angles[3];
    math3d::MatrixToEuler(rotation, angles, kLimitOrder);
    const float low[3] = {minimum.x, minimum.y, minimum.z};
    const float high[3] = {maximum.x, maximum.y, maximum.z};
    // The upper bound is raised to the lower one when the limits are crossed, as std::clamp
    // requires: with a low of 0.5 and a high of 0.2, each angle becomes 0.5.
    for (int i = 0; i < 3; ++i)
        angles[i] = std::clamp(angles[i], low[i], std::max(low[i], high[i]));
    // Saved before the matrix is rebuilt from the angles.
    const Vector3 translation = placement.GetTranslation();
    math3d::EulerToMatrix(angles, placement, kLimitOrder);
    placement.SetRow(0, placement.GetRow(0) * scale.x);
    placement.SetRow(1, placement.GetRow(1) * scale.y);
    placement.SetRow(2, placement.GetRow(2) * scale.z);
    placement.SetTranslation(translation);
}

}  // namespace

bool Scene::BindObject(ISpaceObject* bound, int32_t boundSocket, ISpaceObject* target, int32_t targetSocket,
                       const Vector3& minimum, const Vector3& maximum) {
    if (bound == nullptr || target == nullptr || bound == target)
        return false;
    SpaceNode* boundNode = ObjectNode(bound);
    SpaceNode* targetNode = ObjectNode(target);
    if (boundNode == nullptr || targetNode == nullptr || boundNode->GetScene() != this ||
        targetNode->GetScene() != this)
        return false;
    // An object that others follow cannot become a follower. The binding that would close a circle
    // always starts from such an object, so circles never form. The test comes before
    // UnbindObject, so a refusal leaves the former binding in place.
    if (std::any_of(bindings.begin(), bindings.end(),
                    [bound](const ObjectBinding& binding) { return binding.target == bound; }))
        return false;
    // Keeps at most one binding per bound object, which UnbindObject relies on when it removes
    // just the first match.
    UnbindObject(bound);
    ObjectBinding binding{bound, target, boundSocket, targetSocket, -1, minimum, maximum};
    Matrix placement;
    // The constraint is made at the bound object's own socket; UpdateBindings later moves it to
    // the target. If it is not made, -1 remains and the node is moved instead.
    if (physicsConstraints != nullptr && IsPhysical(bound) && SocketWorldMatrix(bound, boundSocket, placement))
        binding.constraint = physicsConstraints->CreateConstraint(placement);
    bindings.push_back(binding);
    return true;
}

void Scene::UnbindObject(ISpaceObject* bound) {
    auto found = std::find_if(bindings.begin(), bindings.end(),
                              [bound](const ObjectBinding& binding) { return binding.bound == bound; });
    if (found == bindings.end())
        return;
    if (found->constraint >= 0 && physicsConstraints != nullptr)
        physicsConstraints->RemoveConstraint(found->constraint);
    *found = bindings.back();
    // The last binding has taken the freed place, so removal does not keep the order.
    bindings.pop_back();
}

void Scene::DropBindingsOf(ISpaceObject* object) {
    for (size_t i = 0; i < bindings.size();) {
        // The index stays put after a removal, because another binding may have moved into this
        // place and must be tested too.
        if (bindings[i].bound == object || bindings[i].target == object)
            UnbindObject(bindings[i].bound);
        else
            ++i;
    }
}

void Scene::UpdateBindings() {
    for (const ObjectBinding& binding : bindings) {
        Matrix placement;
        // While the target lacks the socket, the bound object stays where it is.
        if (!SocketWorldMatrix(binding.target, binding.targetSocket, placement))
            continue;
        if (!IsFullTurn(binding.minimum, binding.maximum))
            HoldToLimits(placement, binding.minimum, binding.maximum);
        // With a constraint only the constraint is moved, and the node is not set here.
        if (binding.constraint >= 0) {
            if (physicsConstraints != nullptr)
                physicsConstraints->MoveConstraint(binding.constraint, placement);
            continue;
        }
        SpaceNode* node = ObjectNode(binding.bound);
        if (binding.boundSocket >= 0) {
            // The socket's place in its model: its world matrix seen from the model's node.
            Matrix socketWorld;
            if (!SocketWorldMatrix(binding.bound, binding.boundSocket, socketWorld))
                continue;
            Matrix nodeInverse = node->GetWorldMatrix();
            Matrix socketInModel = socketWorld;
            if (nodeInverse.Inverse())
                socketInModel = socketWorld * nodeInverse;
            if (!socketInModel.Inverse())
                continue;
            // Matrices apply from left to right, so the node must sit where its socket lands on
            // the target. Without rotation or scale, a socket at 0, 2, 0 in its model and a target
            // at 5, 0, 0 put the node at 5, -2, 0.
            placement = socketInModel * placement;
        }
        node->SetWorldMatrix(placement);
    }
}

}  // namespace zubo::world
