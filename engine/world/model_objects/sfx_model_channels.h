#pragma once

#include <cstdint>

namespace zubo::render {
class IMaterialController;
}

namespace zubo::world {

class AnimationComponent;
class Model;
class SfxMtlVariables;

// What the effects' model adapters reach of a model by channel: channel n of its material set is
// controller n of the model's material group, and only the skeletal channel (1) of a skinned model
// animates. Null models and channels without one answer null, false or 0. Main thread.
render::IMaterialController* GetModelMaterialChannel(Model* model, int32_t channel);
void SetModelChannelTransparentMode(Model* model, int32_t channel, uint8_t mode);
void SetModelChannelAlpha(Model* model, int32_t channel, float alpha);
AnimationComponent* GetModelChannelAnimation(Model* model, int32_t channel);
bool HasModelChannelAnimation(Model* model, int32_t channel);
void PlayModelAnimation(Model* model, uint32_t index, float blendTime, uint32_t flags, float start, int32_t mode,
                        float rate, bool looping);
void StopModelChannelAnimation(Model* model, int32_t channel);
// Milliseconds; the length is that of the channel's current animation.
void SetModelChannelAnimationTime(Model* model, int32_t channel, float time);
float GetModelChannelAnimationLength(Model* model, int32_t channel);
// An effect's shader variables on the model's material group (its controller 2): bound (textures and the
// alpha curve), applied at a time fraction with an alpha scale, their alpha reset.
void BindModelShaderVariables(Model* model, SfxMtlVariables& variables);
void ApplyModelShaderVariables(Model* model, const SfxMtlVariables& variables, float fraction, float alphaScale);
void ResetModelShaderVariables(Model* model, const SfxMtlVariables& variables);

}  // namespace zubo::world
