/*
 * Ties a control effect to the model above it and makes sure the model is either restored or
 * simply forgotten when they part. TakeTarget finds the model and listens to its node.
 * ReleaseTarget undoes the changes while the model still exists, and ForgetTarget only drops the
 * pointers when it may not.
 */
#include "engine/world/effects/model_control_sfx.h"

#include "engine/render/i_material_group.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::world {

// RestoreTarget belongs to the derived class, which is already destroyed at this point, so the
// destructor can only stop listening.
ModelControlSfx::~ModelControlSfx() {
    // Never left on a node that outlives the effect.
    if (targetNode != nullptr)
        targetNode->RemoveListener(&listener);
}

render::IMaterialController* ModelControlSfx::EffectController(ISfxHostModel& model) {
    render::IMaterialGroup* group = model.GetMaterialGroup();
    return group != nullptr ? group->GetController(kEffectController) : nullptr;
}

bool ModelControlSfx::IsShown(ISfxHostModel& model) { return !model.IsHidden(); }

void ModelControlSfx::VisitBelow(ISpaceNode& node, bool throughEffects, void (*visit)(ISfxHostModel&, void*),
                                 void* context) {
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        ISpaceNode* child = node.GetChild(i);
        if (child == nullptr)
            continue;
        ISpaceObject* object = child->GetObject();
        const int32_t type = object != nullptr ? object->GetType() : 0;
        // Skips the effect's whole subtree, including models below it. A node without an object
        // has type 0 and is still searched.
        if (type == kEffectObject && !throughEffects)
            continue;
        if (type == kModelObject) {
            // visit must leave the nodes in place: the child is used again after the call, and its
            // siblings are reached by index.
            if (auto* model = dynamic_cast<ISfxHostModel*>(object))
                visit(*model, context);
        }
        VisitBelow(*child, throughEffects, visit, context);
    }
}

ISpaceNode* ModelControlSfx::EffectNode() const {
    if (GetSpaceNode() != nullptr)
        return GetSpaceNode();
    return group != nullptr ? group->GetSpaceNode() : nullptr;
}

// Call only without a target, because the listener is not taken off an earlier node here.
bool ModelControlSfx::TakeTarget() {
    ISfxHostModel* model = FindHostModel();
    auto* object = dynamic_cast<ISpaceObject*>(model);
    ISpaceNode* node = object != nullptr ? object->GetSpaceNode() : nullptr;
    if (node == nullptr)
        return false;
    target = model;
    targetNode = node;
    targetNode->AddListener(&listener);
    return true;
}

void ModelControlSfx::ReleaseTarget() {
    if (target == nullptr)
        return;
    // Restoring comes first because RestoreTarget needs the target that ForgetTarget clears.
    RestoreTarget();
    ForgetTarget();
}

void ModelControlSfx::ForgetTarget() {
    if (targetNode != nullptr)
        targetNode->RemoveListener(&listener);
    target = nullptr;
    targetNode = nullptr;
}

void ModelControlSfx::OnChildRemoved(ISpaceNode* node, ISpaceNode* child) {
    // Told before the child leaves: the effect goes with it when the child is on its way up.
    for (ISpaceNode* up = EffectNode(); up != nullptr && up != node; up = up->GetParent()) {
        if (up == child) {
            ReleaseTarget();
            return;
        }
    }
}

void ModelControlSfx::ReleaseResources() {
    ReleaseTarget();
    ControlSfxBase::ReleaseResources();
}

void ModelControlSfx::Shutdown(bool directly) {
    ReleaseTarget();
    ControlSfxBase::Shutdown(directly);
}

}  // namespace zubo::world
