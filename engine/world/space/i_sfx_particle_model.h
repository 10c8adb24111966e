#pragma once

#include <cstdint>

#include "engine/math3d/transform.h"

namespace zubo::world {

class EffectComponent;
class ISfxHostModel;
class ISpaceNode;
class ParticleModelFxData;
class SfxMtlVariables;

// A model as the particle model effect drives it, one a particle slot, or the model the effect hangs on
// (its hook model), which particle models copy. Main thread.
class ISfxParticleModel {
public:
    // The model's node joins the node as a child; false when the node refuses it.
    virtual bool AttachTo(ISpaceNode& node) = 0;
    // Its node when it has one (which the release takes with it), else the model itself; the handle
    // goes with it.
    virtual void Release() = 0;
    // The effect is done with the handle; the model stays with its node.
    virtual void Forget() = 0;
    virtual ISpaceNode* GetNode() = 0;
    // Same for models of the same meshes.
    virtual uintptr_t GetMeshIdentity() = 0;
    // A model of the same meshes, sub-mesh visibility, materials and normal-update setting; null when none
    // can be made.
    virtual ISfxParticleModel* Clone() = 0;

    virtual void SetVisible(bool on) = 0;
    virtual bool IsVisible() = 0;
    virtual void ClearDisplayFlag(uint32_t flag) = 0;
    // The model's two-value segment setting, which it gives every mesh segment.
    virtual void SetSegmentParams(uint32_t first, uint32_t second) = 0;
    // The model's node, relative to its parent; the scene's billboard mode of that node applied again.
    virtual void SetLocalTransform(const math3d::Transform& transform) = 0;
    virtual void ApplyBillboard() = 0;

    // The material set: a channel's transparent mode and alpha, channels 0 to 3 taken from another
    // model, and the effect's running shader variables applied at a time fraction with an alpha scale.
    virtual void SetChannelTransparentMode(int32_t channel, uint8_t mode) = 0;
    virtual void SetChannelAlpha(int32_t channel, float alpha) = 0;
    virtual void CopyMaterialChannels(ISfxParticleModel& from) = 0;
    virtual void ApplyShaderComponent(SfxMtlVariables& shader, float fraction, float alpha) = 0;

    // Animations of channels 1, 2 and 4; times in milliseconds.
    virtual bool HasAnimation(int32_t channel) = 0;
    virtual void PlayAnimation(uint32_t index, float blendTime, uint32_t flags, float start, int32_t mode, float rate,
                               bool looping) = 0;
    virtual void StopAnimation(int32_t channel) = 0;
    virtual void ForceUpdate() = 0;
    virtual void SetAnimationTime(int32_t channel, float time) = 0;
    virtual float GetAnimationLength(int32_t channel) = 0;
    virtual uint32_t GetAnimationIndex(int32_t channel) = 0;
    virtual float GetAnimationTime(int32_t channel) = 0;

protected:
    ~ISfxParticleModel() = default;
};

// Where particle models come from: the description's mesh data, or the host model of the effect seen as
// a hook model (a handle the effect forgets when done; the model is not the effect's). The program's
// are the factory's models of engine/world/model_objects/scene_sfx_particle_models.h. Main thread.
class ISfxParticleModelSource {
public:
    // Null when no model can be made of the description's mesh.
    virtual ISfxParticleModel* CreateModel(const ParticleModelFxData& data) = 0;
    // Null when the host cannot serve as a hook model.
    virtual ISfxParticleModel* GetHookModel(ISfxHostModel& host) = 0;

protected:
    ~ISfxParticleModelSource() = default;
};

// Installs the source (null: none) and returns the previous one.
ISfxParticleModelSource* SetSfxParticleModelSource(ISfxParticleModelSource* source);
ISfxParticleModelSource* GetSfxParticleModelSource();

}  // namespace zubo::world
