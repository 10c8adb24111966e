// Objects that follow a bone of another object of the scene, or hold a physics constraint there.
#include <algorithm>

#include "engine/world/space/i_model_base.h"
#include "engine/world/space/i_physics_constraints.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

SpaceNode* ObjectNode(ISpaceObject* object) { return static_cast<SpaceNode*>(object->GetSpaceNode()); }

// The world matrix of the object's bone, or of its node for a negative bone; false when it has no
// such bone.
bool BoneWorldMatrix(ISpaceObject* object, int32_t bone, Matrix& out) {
    if (bone < 0) {
        out = ObjectNode(object)->GetWorldMatrix();
        return true;
    }
    auto* model = dynamic_cast<IModel*>(object);
    return model != nullptr && model->GetBoneMatrix(static_cast<uint16_t>(bone & 0xFFFF), out);
}

bool IsPhysical(ISpaceObject* object) {
    auto* model = dynamic_cast<IModelBase*>(object);
    return model != nullptr && model->HasPhysics();
}

}  // namespace

bool Scene::BindObject(ISpaceObject* bound, int32_t boundBone, ISpaceObject* target, int32_t targetBone) {
    if (bound == nullptr || target == nullptr || bound == target)
        return false;
    SpaceNode* boundNode = ObjectNode(bound);
    SpaceNode* targetNode = ObjectNode(target);
    if (boundNode == nullptr || targetNode == nullptr || boundNode->GetScene() != this ||
        targetNode->GetScene() != this)
        return false;
    if (std::any_of(bindings.begin(), bindings.end(),
                    [bound](const ObjectBinding& binding) { return binding.target == bound; }))
        return false;
    ObjectBinding binding{bound, target, boundBone, targetBone, -1};
    Matrix placement;
    if (physicsConstraints != nullptr && IsPhysical(bound) && BoneWorldMatrix(bound, boundBone, placement))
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
    bindings.pop_back();
}

void Scene::DropBindingsOf(ISpaceObject* object) {
    for (size_t i = 0; i < bindings.size();) {
        if (bindings[i].bound == object || bindings[i].target == object)
            UnbindObject(bindings[i].bound);
        else
            ++i;
    }
}

void Scene::UpdateBindings() {
    for (const ObjectBinding& binding : bindings) {
        Matrix placement;
        if (!BoneWorldMatrix(binding.target, binding.targetBone, placement))
            continue;
        if (binding.constraint >= 0) {
            if (physicsConstraints != nullptr)
                physicsConstraints->MoveConstraint(binding.constraint, placement);
            continue;
        }
        SpaceNode* node = ObjectNode(binding.bound);
        if (binding.boundBone > 0) {
            // The bone's place in its model: its world matrix seen from the model's node.
            Matrix boneWorld;
            if (!BoneWorldMatrix(binding.bound, binding.boundBone, boneWorld))
                continue;
            Matrix nodeInverse = node->GetWorldMatrix();
            Matrix boneInModel = boneWorld;
            if (nodeInverse.Inverse())
                boneInModel = boneWorld * nodeInverse;
            if (!boneInModel.Inverse())
                continue;
            placement = boneInModel * placement;
        }
        node->SetWorldMatrix(placement);
    }
}

}  // namespace zubo::world
