#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class EffectComponent;
class ISpaceNode;
class Model;
class ModelFxData;
class SfxMtlVariables;

// A model as a model effect drives it: its node, visibility and flags, the animations of its channels
// (1, 2 and 4) and the material set it is drawn with. Main thread.
class ISfxModel {
public:
    // The effect is done with the model; a model that hangs on a node goes with that node.
    virtual void Release() = 0;
    // The model itself; null once its node took it away.
    virtual Model* GetModel() = 0;
    // The model joins the node as a child; false when the node refuses it.
    virtual bool AttachTo(ISpaceNode& node) = 0;
    // The model's own node: refreshed each frame, its billboard type (0 none, 1 standard, 2 upright),
    // its yaw and its scale.
    virtual void RefreshNode() = 0;
    virtual void SetBillboardType(int32_t type) = 0;
    virtual void SetYaw(float radians) = 0;
    virtual void SetScale(const Vector3& scale) = 0;
    // Gives the node the model node's world bounding box.
    virtual void CopyWorldBoundsTo(ISpaceNode& node) = 0;
    virtual void SetEmptyLocalBounds() = 0;

    virtual void SetVisible(bool on) = 0;
    virtual bool IsVisible() = 0;
    virtual void SetCastShadow(bool on) = 0;
    virtual void EnablePostProcess(bool on) = 0;
    virtual void SetRenderBias(int8_t bias) = 0;
    virtual void SetObjectFlag(uint8_t flag) = 0;
    virtual void SetMode2D(bool on) = 0;
    virtual void SetAudioTag(uint16_t tag) = 0;
    // Marks the model as an effect's, and its fake-decal flag.
    virtual void MarkSfxModel(bool fakeDecal) = 0;
    virtual void SetTechniqueVisible(int32_t technique, bool on) = 0;

    // -1 when the channel has no animation of that name.
    virtual int32_t FindAnimation(int32_t channel, const char* name) = 0;
    virtual bool HasAnimation(int32_t channel) = 0;
    virtual void PlayAnimation(uint32_t index, float blendTime, uint32_t flags, float start, int32_t mode, float rate,
                               bool looping) = 0;
    virtual void StartChannelAnimation(uint32_t index, int32_t channel, float start, int32_t mode) = 0;
    virtual void StopAnimation(int32_t channel) = 0;
    virtual void SetAnimationRate(int32_t channel, uint32_t index, float rate) = 0;
    // Milliseconds; the length is that of the channel's current animation, 0 without one.
    virtual void SetAnimationTime(int32_t channel, float time) = 0;
    virtual float GetAnimationLength(int32_t channel) = 0;

    // The material set: a channel's alpha and transparent mode, a 4-float parameter of a channel, a
    // rebuild of every material, the texture-transform animations of the first sub-material.
    virtual void SetChannelAlpha(int32_t channel, float alpha) = 0;
    virtual void SetChannelTransparentMode(int32_t channel, uint8_t mode) = 0;
    virtual void SetChannelVector(int32_t channel, const char* name, const float* values) = 0;
    virtual void RebuildMaterials() = 0;
    virtual void ResetTextureTransforms() = 0;
    // The first material's animated sprite texture (the running shader variables' "Tex0" first, as the
    // effect may switch it) when the material has a shader effect bound; null otherwise. Its 16-float
    // parameter.
    virtual render::ITexture* GetAnimatedTexture(SfxMtlVariables& shader) = 0;
    virtual void SetFirstMaterialMatrix(const char* name, const float* values) = 0;

    // The effect's running shader variables: bound to the material set (its textures and alpha curve),
    // applied at a time fraction with an alpha scale, their alpha reset when the effect lets go; the
    // post-process kind switched on, evaluated on its object when the model has one.
    virtual void BindShaderComponent(SfxMtlVariables& shader) = 0;
    virtual void ApplyShaderComponent(const SfxMtlVariables& shader, float fraction, float alpha) = 0;
    virtual void ReleaseShaderComponent(const SfxMtlVariables& shader) = 0;
    virtual void EnablePostProcessKind(uint32_t kind) = 0;
    virtual void ApplyPostProcessComponent(uint32_t kind, const EffectComponent& component, float fraction) = 0;

protected:
    ~ISfxModel() = default;
};

// Where model effects get their models: from the description's mesh data; the program's are the
// factory's models of engine/world/model_objects/scene_sfx_models.h. Main thread.
class ISfxModelSource {
public:
    // Null when no model can be made of the description's mesh.
    virtual ISfxModel* CreateModel(const ModelFxData& data) = 0;

protected:
    ~ISfxModelSource() = default;
};

// Installs the source (null: none) and returns the previous one.
ISfxModelSource* SetSfxModelSource(ISfxModelSource* source);
ISfxModelSource* GetSfxModelSource();

}  // namespace zubo::world
