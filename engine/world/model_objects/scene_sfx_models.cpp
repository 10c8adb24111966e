/*
 * Gives model effects a handle through which they place, show, animate and shade a model without
 * dealing with the model classes directly. SceneSfxModels makes the model from mesh data and wraps
 * it; AttachTo then hangs it under the effect's node. From there calls go to the model's node for
 * placement, to the model for display, and to the shared channel helpers for animation and
 * materials. The handle's model pointer is the state they share: it turns null when the node is
 * destroyed, and calls made after that do nothing or return a neutral value. A handle ends with
 * Release.
 */
#include "engine/world/model_objects/scene_sfx_models.h"

#include "engine/math3d/bounding_box.h"
#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_material_tex_trans_controller.h"
#include "engine/utils/hashing.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/sfx_model_channels.h"
#include "engine/world/space/space_node.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/sfx/model_fx_data.h"
#include "engine/world/sfx/sfx_mtl_variables.h"

namespace zubo::world {
namespace {

constexpr const char* kFirstTexture = "Tex0";

// One model effect's model. The model lives on its own node under the effect's node, which owns it;
// when that node goes first, the handle only forgets the model. The channels of its material set are
// the controllers of the model's material group. What a model has no means for (the 2D mode,
// technique switches and post-process objects) changes nothing.
class SceneSfxModel final : public ISfxModel, private ISpaceNode::IListener {
public:
    // Takes over the caller's hold on the model: until it is attached, Release has to give it
    // back.
    explicit SceneSfxModel(Model& model) : model(&model) {}

    // There are three cases. With a node, the node's owner keeps the model and the handle just
    // stops listening; without that, the node would later call a deleted listener. A model that
    // was never attached has no such owner and is released here. If the node has already gone,
    // model is null and only the handle is left to delete.
    void Release() override {
        if (ISpaceNode* node = Node())
            node->RemoveListener(this);
        else if (model != nullptr)
            model->Release();
        delete this;
    }
    Model* GetModel() override { return model; }
    bool AttachTo(ISpaceNode& parent) override {
        // On failure the model has no new parent and the handle still holds it, so the caller can
        // go on to Release.
        if (model == nullptr || parent.AddChild(model, false) == nullptr)
            return false;
        // AddChild has given the model its node by now, so Node() can be used directly. Listening
        // is what lets OnDestroy clear the pointer in time.
        Node()->AddListener(this);
        return true;
    }
    // Billboards are turned to the camera as the scene draws the node.
    void RefreshNode() override {
        if (ISpaceNode* node = Node())
            node->UpdateSpatialBounds();
    }
    void SetBillboardType(int32_t type) override {
        if (ISpaceNode* node = Node())
            node->SetBillboardType(type);
    }
    void SetYaw(float radians) override {
        if (ISpaceNode* node = Node())
            node->RotateY(radians);
    }
    void SetScale(const Vector3& scale) override {
        if (ISpaceNode* node = Node())
            node->SetScale(scale);
    }
    void CopyWorldBoundsTo(ISpaceNode& target) override {
        // Reading and writing both in world space makes the copy right even when the two nodes
        // have different transforms.
        if (ISpaceNode* node = Node())
            target.SetBoundingBox(node->GetBoundingBox(kWorldSpace), kWorldSpace);
    }
    void SetEmptyLocalBounds() override {
        if (ISpaceNode* node = Node())
            node->SetBoundingBox(math3d::BoundingBox{}, kLocalSpace);
    }

    void SetVisible(bool on) override {
        if (model != nullptr)
            model->SetVisible(on, false, false);
    }
    bool IsVisible() override { return model != nullptr && model->IsVisible(); }
    void SetCastShadow(bool on) override {
        if (model != nullptr)
            model->SetCastShadow(on);
    }
    void EnablePostProcess(bool on) override {
        if (model != nullptr)
            model->EnablePostProcess(on);
    }
    void SetRenderBias(int8_t bias) override {
        if (model != nullptr)
            model->SetRenderLevel(bias);
    }
    // The object flag says whether camera shake moves the model.
    void SetObjectFlag(uint8_t flag) override {
        if (model != nullptr)
            model->SetAffectByCamera(flag != 0);
    }
    void SetMode2D(bool) override {}
    void SetAudioTag(uint16_t tag) override {
        if (model != nullptr)
            model->SetDiffAudioTag(tag);
    }
    void MarkSfxModel(bool) override {
        if (model != nullptr)
            model->SetEffectModel(true);
    }
    void SetTechniqueVisible(int32_t technique, bool on) override {
        // A negative technique is dropped before the cast, which would turn -1 into 4294967295.
        if (model != nullptr && technique >= 0)
            model->ShowExtTechnique(static_cast<uint32_t>(technique), on);
    }

    // The skeletal channel of a skinned model's animation component; other channels have none.
    int32_t FindAnimation(int32_t channel, const char* name) override {
        AnimationComponent* animation = GetModelChannelAnimation(model, channel);
        const uint16_t found = animation != nullptr ? animation->FindAnimation(name) : AnimationComponent::kNone;
        // The component's 16-bit "none" value becomes -1. Real indexes widen to non-negative
        // numbers, so the caller can test the sign.
        return found == AnimationComponent::kNone ? -1 : found;
    }
    bool HasAnimation(int32_t channel) override { return HasModelChannelAnimation(model, channel); }
    void PlayAnimation(uint32_t index, float blendTime, uint32_t flags, float start, int32_t mode, float rate,
                       bool looping) override {
        PlayModelAnimation(model, index, blendTime, flags, start, mode, rate, looping);
    }
    void StartChannelAnimation(uint32_t index, int32_t channel, float start, int32_t mode) override {
        // Starts at once with no blend time and at rate 1.0; PlayAnimation above is the way to
        // choose those.
        if (AnimationComponent* animation = GetModelChannelAnimation(model, channel))
            animation->PlayAnimation(static_cast<uint16_t>(index), 0.0f, 0, start, static_cast<uint32_t>(mode), 1.0f,
                                     1);
    }
    void StopAnimation(int32_t channel) override { StopModelChannelAnimation(model, channel); }
    void SetAnimationRate(int32_t channel, uint32_t index, float rate) override {
        if (AnimationComponent* animation = GetModelChannelAnimation(model, channel))
            animation->SetAnimRate(rate, static_cast<uint16_t>(index), channel);
    }
    void SetAnimationTime(int32_t channel, float time) override { SetModelChannelAnimationTime(model, channel, time); }
    float GetAnimationLength(int32_t channel) override { return GetModelChannelAnimationLength(model, channel); }

    void SetChannelAlpha(int32_t channel, float alpha) override { SetModelChannelAlpha(model, channel, alpha); }
    void SetChannelTransparentMode(int32_t channel, uint8_t mode) override {
        SetModelChannelTransparentMode(model, channel, mode);
    }
    void SetChannelVector(int32_t channel, const char* name, const float* values) override {
        // The parameter is looked up by hash, with the name passed along as well. A channel
        // without a controller is skipped.
        if (render::IMaterialController* set = GetModelMaterialChannel(model, channel))
            set->SetVector4(common::HashString(name), values, name);
    }
    void RebuildMaterials() override {
        // Covers the materials of all sub-meshes, unlike the texture and matrix methods below,
        // which use the first material alone.
        ForEachMaterial([](render::IMaterial& material) { material.RebuildTechniques(); });
    }
    void ResetTextureTransforms() override {
        render::IMaterial* material = model != nullptr ? model->GetFirstMaterial() : nullptr;
        if (render::IMaterialTexTransController* transforms =
                material != nullptr ? material->FindTexTransController() : nullptr)
            transforms->Restart();
    }
    render::ITexture* GetAnimatedTexture(SfxMtlVariables& shader) override {
        render::IMaterial* material = model != nullptr ? model->GetFirstMaterial() : nullptr;
        // A material without a technique gives no texture, even if the effect's own variables hold
        // one.
        if (material == nullptr || material->GetTechnique() == nullptr)
            return nullptr;
        render::ITexture* running = nullptr;
        // The texture in the effect's variables comes first, as it can change while the effect
        // runs; the material's own is the fallback. The extra null test covers a variable that is
        // present but holds no texture.
        if (shader.GetTexture(kFirstTexture, running) && running != nullptr)
            return running;
        return material->GetTexture(common::HashString(kFirstTexture));
    }
    void SetFirstMaterialMatrix(const char* name, const float* values) override {
        // Reads 16 floats, so values must point to a full 4x4 matrix.
        if (render::IMaterial* material = model != nullptr ? model->GetFirstMaterial() : nullptr)
            material->SetFloatArray(common::HashString(name), values, 16, name);
    }
    void BindShaderComponent(SfxMtlVariables& shader) override { BindModelShaderVariables(model, shader); }
    void ApplyShaderComponent(const SfxMtlVariables& shader, float fraction, float alpha) override {
        ApplyModelShaderVariables(model, shader, fraction, alpha);
    }
    void ReleaseShaderComponent(const SfxMtlVariables& shader) override { ResetModelShaderVariables(model, shader); }
    void EnablePostProcessKind(uint32_t) override {}
    void ApplyPostProcessComponent(uint32_t, const EffectComponent&, float) override {}

    Model* GetModel() const { return model; }

private:
    // Being private, the destructor keeps outside code from deleting a handle directly or putting
    // one on the stack; Release is the way out.
    ~SceneSfxModel() = default;
    // Runs as the node goes. Without it, Node() and the other methods would follow a pointer to a
    // model that may no longer exist.
    void OnDestroy(ISpaceNode*) override { model = nullptr; }
    // Null both before AttachTo, for a model with no node yet, and after the node was destroyed.
    // The placement methods test this one result for both cases.
    ISpaceNode* Node() const { return model != nullptr ? model->GetSpaceNode() : nullptr; }
    template <typename F>
    void ForEachMaterial(F&& function) {
        if (model == nullptr)
            return;
        for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i) {
            // A sub-mesh may have no material; it is passed over so that the function can take a
            // reference.
            if (render::IMaterial* material = model->GetMeshRenderer().GetSubMeshMaterial(i))
                function(*material);
        }
    }

    // Null once the node has been destroyed, and it never becomes set again.
    Model* model;
};

}  // namespace

SceneSfxModels& SceneSfxModels::Instance() {
    // Made on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static SceneSfxModels models;
    return models;
}

ISfxModel* SceneSfxModels::CreateModel(const ModelFxData& data) {
    if (data.mesh == nullptr)
        return nullptr;
    Model* model = ModelFactory::Instance().CreateModel(data.mesh, false, true, 0);
    // The caller owns the new handle and must end it with Release. The model is still without a
    // parent until AttachTo.
    return model != nullptr ? new SceneSfxModel(*model) : nullptr;
}

}  // namespace zubo::world
