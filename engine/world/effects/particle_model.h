#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/vector3.h"
#include "engine/world/effects/emitter.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_mtl_variables.h"

namespace zubo::world {

class EffectComponent;
class ISfxParticleModel;
class ParticleModelFxData;

// Particles drawn as whole models (effect kind 1): one model a particle slot, made of the description's
// mesh or cloned from the model the effect hangs on (hook mode), placed, animated and faded by its
// particle each frame; the models of dead slots are hidden. The models are children of the effect's
// node, which owns them; in hook mode the effect releases them when the hook goes. Main thread.
class ParticleModel : public Emitter {
public:
    // Releases the particle models when the hook model's node loses its model or a child, or goes away.
    class ParticleModelListener final : public ISpaceNode::IListener {
    public:
        explicit ParticleModelListener(ParticleModel& owner) : owner(owner) {}
        void OnObjectDetached(ISpaceNode*, ISpaceObject*) override { owner.ReleaseModels(); }
        void OnChildRemoved(ISpaceNode*, ISpaceNode*) override { owner.ReleaseModels(); }
        void OnDestroy(ISpaceNode*) override { owner.ReleaseModels(); }

    private:
        ParticleModel& owner;
    };
    // What a slot's particle keeps besides the emitter's record.
    struct Slot {
        bool fresh = false;
        float animationTime = 0.0f;
        uint32_t animationIndex = 0;
        Vector3 scale{1.0f, 1.0f, 1.0f};
        math3d::Matrix3 rotation;
    };
    static constexpr uint32_t kChannel1 = 1;
    static constexpr uint32_t kChannel2 = 2;
    static constexpr uint32_t kChannel4 = 4;
    // The most particles, and so models, one effect holds.
    static constexpr int32_t kModelLimit = 1000;

    ParticleModel();
    ~ParticleModel() override;

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset) override;
    void UpdateFrame() override;
    bool IsRenderable() override;
    void SetActive(bool on) override;
    void ReleaseResources() override;
    uint32_t GetMemSize() const override;

    // One model a slot of the description's mesh, or cloned from the hook model; false (logged) without
    // a node or when a model cannot be made or attached.
    bool CreateModel(const ParticleModelFxData& data);
    bool CreateModel(ISfxParticleModel& hook);
    // Forgets the hook and its listener and, when there was a hook, releases every particle model.
    void ReleaseModels();
    // The group's node left its parent: the hook is no longer the host.
    void OnGroupDetachSpaceNode() override { ReleaseModels(); }
    // On to the models of the live particles.
    void SetSegmentParams(uint32_t first, uint32_t second) override;
    void OnGroupNodeDetached() override { ReleaseModels(); }

    const std::vector<ISfxParticleModel*>& GetModels() const { return models; }
    ISfxParticleModel* GetHookModel() const { return hookModel; }
    uint32_t GetAnimationChannels() const { return animationChannels; }
    const Slot& GetSlot(const Particle& particle) const { return slots[SlotOf(particle)]; }

    bool hookAsParticle = false;
    bool particleAnimate = false;
    math3d::Curve alphaCurve;
    float minModelSize = 1.0f;
    float maxModelSize = 1.0f;
    Vector3 spinAxis{0.0f, 1.0f, 0.0f};
    bool alongMoveDir = false;
    uint8_t transparentMode = 2;
    bool shaderCtrlEnable = false;
    // The description's, which outlives the effect.
    const EffectComponent* shader = nullptr;
    // Its running copy, which every particle's model takes.
    SfxMtlVariables shaderVariables;

private:
    size_t SlotOf(const Particle& particle) const { return static_cast<size_t>(&particle - records.data()); }
    template <typename Make>
    bool CreateModels(Make make);
    void FindHookModel();
    void ReleaseParticleModels();
    // The handles go; the models stay with their nodes.
    void ForgetModels();
    void ForgetHook();
    // The particle's placement relative to the effect's node, whose children the models are.
    math3d::Transform PlaceParticle(const Particle& particle, const Slot& slot);
    void AnimateModel(ISfxParticleModel& model, Slot& slot);

    ParticleModelListener listener{*this};
    ISfxParticleModel* hookModel = nullptr;
    std::vector<ISfxParticleModel*> models;
    std::vector<Slot> slots;
    uint32_t animationChannels = 0;
    // Hook mode tries again each frame; a host it cannot copy is logged once, until a copy succeeds.
    bool hookFailureLogged = false;
};

}  // namespace zubo::world
