#include "engine/world/model_objects/sfx_model_channels.h"

#include "engine/render/i_material_group.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/sfx/sfx_controller_params.h"

namespace zubo::world {

render::IMaterialController* GetModelMaterialChannel(Model* model, int32_t channel) {
    render::IMaterialGroup* group = model != nullptr ? model->GetMeshRenderer().GetMaterialGroup() : nullptr;
    return group != nullptr && channel >= 0 ? group->GetController(static_cast<uint32_t>(channel)) : nullptr;
}

void SetModelChannelTransparentMode(Model* model, int32_t channel, uint8_t mode) {
    if (render::IMaterialController* set = GetModelMaterialChannel(model, channel))
        set->SetTransparentMode(mode);
}

void SetModelChannelAlpha(Model* model, int32_t channel, float alpha) {
    if (render::IMaterialController* set = GetModelMaterialChannel(model, channel))
        set->SetAlpha(alpha);
}

AnimationComponent* GetModelChannelAnimation(Model* model, int32_t channel) {
    auto* skinned = channel == AnimationComponent::kKindSkeletal ? dynamic_cast<ModelSkeletal*>(model) : nullptr;
    return skinned != nullptr ? skinned->GetAnimation() : nullptr;
}

bool HasModelChannelAnimation(Model* model, int32_t channel) {
    AnimationComponent* animation = GetModelChannelAnimation(model, channel);
    return animation != nullptr && animation->HasSkeletonData();
}

void PlayModelAnimation(Model* model, uint32_t index, float blendTime, uint32_t flags, float start, int32_t mode,
                        float rate, bool looping) {
    if (AnimationComponent* animation = GetModelChannelAnimation(model, AnimationComponent::kKindSkeletal))
        animation->PlayAnimation(static_cast<uint16_t>(index), blendTime, static_cast<int32_t>(flags), start,
                                 static_cast<uint32_t>(mode), rate, looping ? 1 : 0);
}

void StopModelChannelAnimation(Model* model, int32_t channel) {
    if (AnimationComponent* animation = GetModelChannelAnimation(model, channel))
        animation->StopAnimation(AnimationComponent::kNone, channel);
}

void SetModelChannelAnimationTime(Model* model, int32_t channel, float time) {
    if (AnimationComponent* animation = GetModelChannelAnimation(model, channel))
        animation->SetAnimTime(time, AnimationComponent::kNone, channel);
}

float GetModelChannelAnimationLength(Model* model, int32_t channel) {
    return HasModelChannelAnimation(model, channel)
               ? GetModelChannelAnimation(model, channel)->GetAnimator().GetAnimLength(AnimationComponent::kNone)
               : 0.0f;
}

namespace {

render::IMaterialGroup* ModelMaterialGroup(Model* model) {
    return model != nullptr ? model->GetMeshRenderer().GetMaterialGroup() : nullptr;
}

}  // namespace

void BindModelShaderVariables(Model* model, SfxMtlVariables& variables) {
    if (render::IMaterialGroup* group = ModelMaterialGroup(model)) {
        SfxControllerParams params(*group);
        variables.BindMaterial(params);
    }
}

void ApplyModelShaderVariables(Model* model, const SfxMtlVariables& variables, float fraction, float alphaScale) {
    if (render::IMaterialGroup* group = ModelMaterialGroup(model)) {
        SfxControllerParams params(*group);
        variables.Apply(fraction, params, alphaScale);
    }
}

void ResetModelShaderVariables(Model* model, const SfxMtlVariables& variables) {
    if (render::IMaterialGroup* group = ModelMaterialGroup(model)) {
        SfxControllerParams params(*group);
        variables.ResetAlpha(params);
    }
}

}  // namespace zubo::world
