#include "engine/world/model_objects/scene_sfx_particle_models.h"

#include "engine/render/i_material_group.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/model_objects/sfx_model_channels.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/sfx/particle_fx_data.h"

namespace zubo::world {
namespace {

// One particle model, or the hook model the effect copies. A particle model hangs on its own node
// under the effect's node, which owns it: when that node goes first the handle only forgets the
// model, and the effect forgets the handle later. A hook handle never listens: the effect listens
// on the hook's node and forgets the handle when it goes.
class SceneSfxParticleModel final : public ISfxParticleModel, private ISpaceNode::IListener {
public:
    explicit SceneSfxParticleModel(Model& model) : model(&model) {}

    bool AttachTo(ISpaceNode& parent) override {
        if (model == nullptr || parent.AddChild(model, false) == nullptr)
            return false;
        StopListening();
        listened = GetNode();
        listened->AddListener(this);
        return true;
    }
    void Release() override {
        if (ISpaceNode* node = GetNode()) {
            StopListening();
            node->Release();
        } else if (model != nullptr) {
            model->Release();
        }
        delete this;
    }
    void Forget() override {
        StopListening();
        delete this;
    }
    ISpaceNode* GetNode() override { return model != nullptr ? model->GetSpaceNode() : nullptr; }
    // Models of the same mesh data files in the same order answer the same.
    uintptr_t GetMeshIdentity() override {
        uintptr_t identity = 0;
        for (uint32_t i = 0; model != nullptr && i < model->GetSegmentCount(); ++i)
            identity = identity * 1000003u ^ reinterpret_cast<uintptr_t>(model->GetResObject(static_cast<int32_t>(i)));
        return identity;
    }
    // The meshes and sub-mesh visibility of the model's clone, and the material group files a script
    // gave its meshes.
    ISfxParticleModel* Clone() override {
        Model* copy = model != nullptr ? model->Clone(false) : nullptr;
        if (copy == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < model->GetSegmentCount() && i < copy->GetSegmentCount(); ++i)
            copy->SetMaterialGroupData(i, model->GetSegment(i)->GetMaterialGroup());
        copy->SetEnableNormalUpdate(model->GetNormalUpdate());
        return new SceneSfxParticleModel(*copy);
    }

    void SetVisible(bool on) override {
        if (model != nullptr)
            model->SetVisible(on, false, false);
    }
    bool IsVisible() override { return model != nullptr && model->IsVisible(); }
    // A model keeps no display flags.
    void ClearDisplayFlag(uint32_t flag) override {
        if (model != nullptr)
            model->ClearDisplayFlag(flag);
    }
    void SetSegmentParams(uint32_t first, uint32_t second) override {
        if (model != nullptr)
            model->SetSegmentParams(first, second);
    }
    void SetLocalTransform(const math3d::Transform& transform) override {
        if (ISpaceNode* node = GetNode())
            node->SetTransform(transform);
    }
    // The node's billboard type turns it to the camera now, as the scene would when it draws it.
    void ApplyBillboard() override {
        ISpaceNode* node = GetNode();
        INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
        if (ISfxSceneServices* services = scene != nullptr ? scene->GetSfxSceneServices() : nullptr)
            services->OrientBillboard(*model);
    }

    void SetChannelTransparentMode(int32_t channel, uint8_t mode) override {
        SetModelChannelTransparentMode(model, channel, mode);
    }
    void SetChannelAlpha(int32_t channel, float alpha) override { SetModelChannelAlpha(model, channel, alpha); }
    void CopyMaterialChannels(ISfxParticleModel& from) override {
        auto* source = dynamic_cast<SceneSfxParticleModel*>(&from);
        if (source == nullptr)
            return;
        for (uint32_t channel = 0; channel < render::IMaterialGroup::kControllerCount; ++channel) {
            render::IMaterialController* to = GetModelMaterialChannel(model, static_cast<int32_t>(channel));
            render::IMaterialController* of = GetModelMaterialChannel(source->model, static_cast<int32_t>(channel));
            if (to == nullptr || of == nullptr)
                continue;
            of->CopyTo(to);
            to->SetTransparentMode(of->GetTransparentMode());
            to->SetAlpha(of->GetAlpha());
        }
    }
    // The particle's model is a copy of the hook's: it binds the textures and alpha curve as it goes.
    void ApplyShaderComponent(SfxMtlVariables& shader, float fraction, float alpha) override {
        BindModelShaderVariables(model, shader);
        ApplyModelShaderVariables(model, shader, fraction, alpha);
    }

    // The skeletal channel of a skinned model's animation component; other channels have none.
    bool HasAnimation(int32_t channel) override { return HasModelChannelAnimation(model, channel); }
    void PlayAnimation(uint32_t index, float blendTime, uint32_t flags, float start, int32_t mode, float rate,
                       bool looping) override {
        PlayModelAnimation(model, index, blendTime, flags, start, mode, rate, looping);
    }
    void StopAnimation(int32_t channel) override { StopModelChannelAnimation(model, channel); }
    // The pose follows at once, not at the model's next update.
    void ForceUpdate() override {
        auto* skinned = dynamic_cast<ModelSkeletal*>(model);
        if (skinned == nullptr || skinned->GetAnimation() == nullptr)
            return;
        skinned->FinishPostedUpdate();
        skinned->GetAnimation()->Update(true);
        skinned->GetAnimation()->LateUpdate();
    }
    void SetAnimationTime(int32_t channel, float time) override { SetModelChannelAnimationTime(model, channel, time); }
    float GetAnimationLength(int32_t channel) override { return GetModelChannelAnimationLength(model, channel); }
    uint32_t GetAnimationIndex(int32_t channel) override {
        AnimationComponent* animation = GetModelChannelAnimation(model, channel);
        return animation != nullptr ? animation->GetCurrentAnimation() : AnimationComponent::kNone;
    }
    float GetAnimationTime(int32_t channel) override {
        AnimationComponent* animation = GetModelChannelAnimation(model, channel);
        return animation != nullptr ? animation->GetAnimator().GetMainClipTime() : 0.0f;
    }

private:
    ~SceneSfxParticleModel() = default;
    void OnDestroy(ISpaceNode*) override {
        model = nullptr;
        listened = nullptr;
    }
    // From the node listened on, wherever the model went since.
    void StopListening() {
        if (listened != nullptr)
            listened->RemoveListener(this);
        listened = nullptr;
    }
    Model* model;
    ISpaceNode* listened = nullptr;
};

}  // namespace

SceneSfxParticleModels& SceneSfxParticleModels::Instance() {
    static SceneSfxParticleModels models;
    return models;
}

ISfxParticleModel* SceneSfxParticleModels::CreateModel(const ParticleModelFxData& data) {
    if (data.mesh == nullptr)
        return nullptr;
    Model* model = ModelFactory::Instance().CreateModel(data.mesh, false, true, 0);
    return model != nullptr ? new SceneSfxParticleModel(*model) : nullptr;
}

ISfxParticleModel* SceneSfxParticleModels::GetHookModel(ISfxHostModel& host) {
    auto* model = dynamic_cast<Model*>(&host);
    return model != nullptr ? new SceneSfxParticleModel(*model) : nullptr;
}

}  // namespace zubo::world
