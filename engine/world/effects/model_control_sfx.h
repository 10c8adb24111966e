#pragma once

#include <cstdint>

#include "engine/world/effects/control_sfx_base.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::render {
class IMaterialController;
}

namespace zubo::world {

class ISfxHostModel;

// What the material and shader control kinds share: the model they drive, found lazily above the
// effect, and a listener on that model's node. A node that goes away or loses its model makes the
// effect forget the model without touching it (it may be gone); a detach that cuts the effect from the
// model, the group's own detach, shutdown and release restore the model first. Main thread.
class ModelControlSfx : public ControlSfxBase {
public:
    // The controller of the model's material group the control effects own.
    static constexpr uint32_t kEffectController = 2;

    ISfxHostModel* GetTarget() const { return target; }
    void ReleaseResources() override;
    void Shutdown(bool directly) override;
    void OnGroupDetachSpaceNode() override { ReleaseTarget(); }
    void OnGroupNodeDetached() override { ReleaseTarget(); }

    // The model's controller 2; null without materials.
    static render::IMaterialController* EffectController(ISfxHostModel& model);
    // Every model below the model's node, depth first; effect nodes are entered only when asked.
    template <typename Visit>
    static void ForEachAttachedModel(ISfxHostModel& model, bool throughEffects, Visit visit);
    static bool IsShown(ISfxHostModel& model);

protected:
    explicit ModelControlSfx(int32_t kind) : ControlSfxBase(kind) {}
    ~ModelControlSfx() override;

    // Takes the model above the effect and listens to its node; false without one.
    bool TakeTarget();
    // Restores the model, stops listening and forgets it.
    void ReleaseTarget();
    // Undoes what the kind set on the target (which is not null).
    virtual void RestoreTarget() = 0;

private:
    class Listener final : public ISpaceNode::IListener {
    public:
        explicit Listener(ModelControlSfx& owner) : owner(owner) {}
        void OnObjectDetached(ISpaceNode*, ISpaceObject*) override { owner.ForgetTarget(); }
        void OnDestroy(ISpaceNode*) override { owner.ForgetTarget(); }
        void OnChildRemoved(ISpaceNode* node, ISpaceNode* child) override { owner.OnChildRemoved(node, child); }

    private:
        ModelControlSfx& owner;
    };

    static void VisitBelow(ISpaceNode& node, bool throughEffects, void (*visit)(ISfxHostModel&, void*), void* context);
    // Without restoring: the model may be going away.
    void ForgetTarget();
    // The child leaving the model's node may carry the effect with it.
    void OnChildRemoved(ISpaceNode* node, ISpaceNode* child);
    // The node the effect hangs from: its own, or its group's.
    ISpaceNode* EffectNode() const;

    ISfxHostModel* target = nullptr;
    ISpaceNode* targetNode = nullptr;
    Listener listener{*this};
};

template <typename Visit>
void ModelControlSfx::ForEachAttachedModel(ISfxHostModel& model, bool throughEffects, Visit visit) {
    ISpaceNode* node =
        dynamic_cast<ISpaceObject*>(&model) != nullptr ? dynamic_cast<ISpaceObject*>(&model)->GetSpaceNode() : nullptr;
    if (node == nullptr)
        return;
    VisitBelow(
        *node, throughEffects, [](ISfxHostModel& each, void* context) { (*static_cast<Visit*>(context))(each); },
        &visit);
}

}  // namespace zubo::world
