/*
 * Plays a model as an effect: its animations, looks, sprite texture, post-process and scale follow
 * the effect's clock. InitFromData gets the model from the installed source, attaches it to the
 * effect's node and records which animation channels it has; SetActive starts those channels.
 * UpdateFrame then refreshes bounds and visibility before it applies the curves. Shader and
 * post-process settings are held as pointers into the description, so the description has to
 * outlive their use here.
 */
#include "engine/world/effects/model_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/math3d/rect.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/i_sfx_model.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx/model_fx_data.h"

namespace zubo::world {
namespace {

constexpr float kModelPi = 3.14159265358979f;
constexpr int32_t kMaterialChannel = 2;
// Opaque white multiplies each colour channel by 1, so ApplyCurveLooks takes it to mean that there
// is no smoothing.
constexpr uint32_t kNoSmoothColor = 0xFFFFFFFF;
constexpr int32_t kForegroundTechnique = 15;

// A plain pointer that is not owned: whoever installs a source must keep it alive while effects
// can still be initialised. Without one, InitFromData fails.
ISfxModelSource* installedSource = nullptr;

// Takes the byte at the given bit position to 0..1: a byte of 0x80 gives 128 / 255, about 0.502.
float ColorChannelUnit(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

}  // namespace

// Returns the previous source so that the caller can put it back later.
ISfxModelSource* SetSfxModelSource(ISfxModelSource* source) {
    ISfxModelSource* previous = installedSource;
    installedSource = source;
    return previous;
}

ISfxModelSource* GetSfxModelSource() { return installedSource; }

// This also covers an InitFromData that created the model but could not attach it.
ModelFx::~ModelFx() {
    if (model != nullptr)
        model->Release();
}

void ModelFx::SetRenderBias(int8_t bias) {
    SfxBase::SetRenderBias(bias);
    if (model != nullptr)
        model->SetRenderBias(bias);
}

void ModelFx::SetObjectFlag(uint8_t flag) {
    SfxBase::SetObjectFlag(flag);
    if (model != nullptr)
        model->SetObjectFlag(flag);
}

Model* ModelFx::GetSubModel() const { return model != nullptr ? model->GetModel() : nullptr; }

void ModelFx::EnablePostProcess(bool on) {
    if (model != nullptr)
        model->EnablePostProcess(on);
}

bool ModelFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is checked before the unchecked cast below, which relies on it.
    if (data == nullptr || data->GetKind() != SfxBaseData::kModel || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& described = *static_cast<const ModelFxData*>(data);
    renderType = described.renderType;
    transparentMode = described.transparentMode;
    sprWorkMode = described.sprWorkMode;
    sprSpeedRate = described.sprSpeedRate;

    ISfxModelSource* source = GetSfxModelSource();
    model = source != nullptr ? source->CreateModel(described) : nullptr;
    if (model == nullptr) {
        common::LogError("Model-fx's model create error!");
        return false;
    }
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || !model->AttachTo(*node))
        return false;

    model->SetCastShadow(described.modelCastShadow);
    model->SetVisible(state == kShutdown && !keepVisibleAfterShutdown);
    if (!GetSfxSettings().IsSfxPostProcessEnabled())
        model->EnablePostProcess(false);
    switch (described.dirType) {
        case 0:
            model->SetBillboardType(1);
            break;
        case 1:
            model->SetBillboardType(2);
            break;
        default:
            model->SetBillboardType(0);
            break;
    }
    // Direction type 3 has already been given billboard type 0 by the default case. The random yaw
    // covers a full turn: a draw of 0.5 gives half of pi, a quarter turn.
    if (described.dirType == 3 && group != nullptr)
        model->SetYaw(group->random.GetFloat(0.0f, 2.0f) * kModelPi);

    shader = &described.shader;
    shaderVariables.Assign(*shader);
    model->BindShaderComponent(shaderVariables);
    model->SetChannelTransparentMode(kMaterialChannel, transparentMode);
    postProcess = &described.modelPostProcess;
    postProcessKind = described.postProcessKind;
    // Applied once at time 0, so that the post-process has its starting values before the first
    // frame.
    if (postProcessKind != 0) {
        model->EnablePostProcessKind(postProcessKind);
        model->ApplyPostProcessComponent(postProcessKind, *postProcess, 0.0f);
    }

    const int32_t found = model->FindAnimation(1, described.animName);
    // A missing animation falls back to index 0. Otherwise only the low 16 bits are kept: 65539
    // becomes 3.
    animIndex = found < 0 ? 0 : static_cast<uint32_t>(found) & 0xFFFF;
    channelFlags = 0;
    for (uint32_t channel : kChannels) {
        if (model->HasAnimation(static_cast<int32_t>(channel)))
            channelFlags |= channel;
    }
    scale = described.scale;
    alpha = described.alpha;
    color = described.color;
    smooth.SetUp(described.smoothStartTime, described.smoothStopTime, lifeSpan, endless);
    smooth.SetCurves(described.smoothStart, described.smoothStop);
    model->MarkSfxModel(fakeDecal);
    return true;
}

void ModelFx::SetActive(bool on) {
    SfxBase::SetActive(on);
    if (model == nullptr)
        return;
    if (!on) {
        model->StopAnimation(1);
        return;
    }
    model->SetAudioTag(GetDiffAudioTag());
    // Smoothing counts from the current time, not from 0, so that an activation later in the life
    // still begins at its start.
    smooth.Start(curTime);
    if (channelFlags & 1)
        model->PlayAnimation(animIndex, -1.0f, 0x10, 0.0f, 2, 1.0f, true);
    for (uint32_t channel : {2u, 4u}) {
        if (channelFlags & channel)
            model->StartChannelAnimation(animIndex, static_cast<int32_t>(channel), 0.0f, 2);
    }
    // Comes after the channels are started, so that they take on the last rate that was set.
    SetFrameRate(lastFrameRate);
}

void ModelFx::Restart() {
    SfxBase::Restart();
    if (model != nullptr)
        model->ResetTextureTransforms();
}

// Hides the model at once, whatever the argument. With keepVisibleAfterShutdown, a later
// UpdateFrame can show it again.
void ModelFx::Shutdown(bool) {
    ChangeState(kShutdown);
    if (model != nullptr) {
        model->StopAnimation(1);
        model->SetVisible(false);
    }
}

void ModelFx::SetState(int32_t newState) {
    const int32_t before = state;
    SfxBase::SetState(newState);
    // The state is compared after the base call, in case the base settles on another one. The stop
    // begins only on entering kShuttingDown, so asking again does not start it over.
    if (state == kShuttingDown && before != kShuttingDown)
        smooth.BeginStop(curTime);
}

void ModelFx::SetFrameRate(float rate) {
    SfxBase::SetFrameRate(rate);
    if (model != nullptr) {
        for (uint32_t channel : kChannels) {
            if (channelFlags & channel)
                model->SetAnimationRate(static_cast<int32_t>(channel), channel == 1 ? animIndex : 0, rate);
        }
    }
    // Stored even when there is no model, because SetActive applies it again.
    lastFrameRate = rate;
}

void ModelFx::SetCurTime(float seconds) {
    SfxBase::SetCurTime(seconds);
    if (seconds <= 0.0f)
        SetActive(false);
    if (model == nullptr)
        return;
    for (uint32_t channel : kChannels) {
        if (!(channelFlags & channel))
            continue;
        const float length = model->GetAnimationLength(static_cast<int32_t>(channel));
        // The clock is in seconds and the animation in milliseconds: at 2.5 s, a 1000 ms animation
        // stands at 2500 mod 1000 = 500. A length of 0 is left out because fmod by zero gives no
        // number.
        if (length > 0.0f)
            model->SetAnimationTime(static_cast<int32_t>(channel), std::fmod(curTime * 1000.0f, length));
    }
}

void ModelFx::OnRenderLevelChanged(int32_t) {
    if (model != nullptr)
        model->RebuildMaterials();
}

void ModelFx::SetMode2D(bool on) {
    SfxBase::SetMode2D(on);
    if (model == nullptr)
        return;
    model->SetMode2D(on);
    if (on)
        model->SetEmptyLocalBounds();
}

void ModelFx::SetForegroundBypass(bool on) {
    SfxBase::SetForegroundBypass(on);
    if (model != nullptr)
        model->SetTechniqueVisible(kForegroundTechnique, on);
}

uint32_t ModelFx::GetMemSize() const {
    const size_t keys = scale.GetKeyCount() + alpha.GetKeyCount() + color.GetKeyCount() + smooth.GetKeyCount();
    // The last term counts 8 bytes for each key and for 25 fixed entries: 15 keys give 8 * 40 =
    // 320.
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(ModelFx) - sizeof(SfxBase)) +
           (shader != nullptr ? shader->GetMemSize() : 0) + (postProcess != nullptr ? postProcess->GetMemSize() : 0) +
           static_cast<uint32_t>(8 * (25 + keys));
}

void ModelFx::OnLoopRestart() {
    if (model != nullptr)
        model->ResetTextureTransforms();
}

void ModelFx::ReleaseResources() {
    // The component is released while shaderVariables still holds its textures. Clearing shader
    // afterwards makes UpdateFrame and StepSpriteTexture pass over the shader work, while the
    // model itself stays until the destructor.
    if (model != nullptr && shader != nullptr)
        model->ReleaseShaderComponent(shaderVariables);
    shaderVariables.ReleaseTextures();
    shader = nullptr;
    SfxBase::ReleaseResources();
}

void ModelFx::UpdateBoundingBox() {
    if (ISpaceNode* node = GetSpaceNode())
        model->CopyWorldBoundsTo(*node);
}

// Returns false once the stop smoothing has finished and the effect was shut down, which tells
// UpdateFrame to leave the rest of the frame alone.
bool ModelFx::ApplyCurveLooks(float u) {
    if (state == kShuttingDown && smooth.IsStopFinished(curTime)) {
        Shutdown(false);
        return false;
    }
    uint32_t smoothColor = kNoSmoothColor;
    smooth.Evaluate(curTime, state, endless, smoothColor);
    // 0..255, from the smooth colour's alpha byte.
    const float alpha255 = alphaPercent * alpha.Evaluate(CurveLifeTime(alpha, u)) * GetDistanceAlpha() *
                           static_cast<float>(smoothColor >> 24);
    // With alphaPercent 0.5, curve and distance alpha 1 and a smooth alpha byte of 128, alpha255
    // is 64 and the channel gets about 0.25.
    model->SetChannelAlpha(kMaterialChannel, alpha255 / 255.0f);
    if (color.GetKeyCount() == 0)
        return true;
    const uint32_t argb = color.Evaluate(CurveLifeTime(color, u));
    // The packed colour is ARGB but the material vector is RGBA, hence the shifts 16, 8, 0 and
    // then 24.
    float rgba[4] = {ColorChannelUnit(argb, 16), ColorChannelUnit(argb, 8), ColorChannelUnit(argb, 0),
                     ColorChannelUnit(argb, 24)};
    if (smoothColor != kNoSmoothColor) {
        rgba[0] *= ColorChannelUnit(smoothColor, 16);
        rgba[1] *= ColorChannelUnit(smoothColor, 8);
        rgba[2] *= ColorChannelUnit(smoothColor, 0);
        // On the 0..1 scale of the colour it replaces.
        rgba[3] = alpha255 / 255.0f;
    }
    model->SetChannelVector(kMaterialChannel, "Alpha", rgba);
    return true;
}

void ModelFx::StepSpriteTexture(float u) {
    render::ITexture* texture = shader != nullptr ? model->GetAnimatedTexture(shaderVariables) : nullptr;
    if (texture == nullptr || texture->GetTextureType() != render::kTextureTypeSprite)
        return;
    const float length = texture->GetDuration();
    // Written as a negation so that a length that is not a number is refused along with 0 and
    // below.
    if (!(length > 0.0f))
        return;
    // Mode 0 spreads one pass over the whole life: length 800 at u 0.25 gives 200, and u 1 wraps
    // to 0. Other modes run in real time and repeat: a life of 2 s at u 0.75 and rate 1 gives 1500
    // mod 800 = 700.
    const float position =
        sprWorkMode == 0 ? std::fmod(length * u, length) : std::fmod(lifeSpan * u * 1000.0f * sprSpeedRate, length);
    render::ITexture* frame = nullptr;
    math3d::_Rect<float> rect;
    texture->GetFrameByTime(position, &frame, &rect);
    float matrix[16] = {};
    // Scales and shifts the texture coordinates into the frame's rectangle: left 0.5 and right
    // 0.75 give scale 0.25 and offset 0.5, so coordinate 1 lands on 0.75.
    matrix[0] = rect.right - rect.left;
    matrix[5] = rect.bottom - rect.top;
    matrix[8] = rect.left;
    matrix[9] = rect.top;
    model->SetFirstMaterialMatrix("SprTrans", matrix);
}

void ModelFx::UpdateFrame() {
    SfxBase::UpdateFrame();
    if (model == nullptr)
        return;
    model->RefreshNode();
    UpdateBoundingBox();
    const bool visible = (state != kShutdown || keepVisibleAfterShutdown) && state != kInactive && CanDrawInScene();
    if (visible != model->IsVisible())
        model->SetVisible(visible);
    // The curves get the life fraction capped at 1, while the shader component below gets it
    // uncapped.
    const float u = std::min(LifeFraction(curTime, lifeSpan), 1.0f);
    if (renderType == 0) {
        if (!ApplyCurveLooks(u))
            return;
    } else if (state == kShuttingDown) {
        // Stop smoothing is evaluated only for render type 0; the others have nothing to wait for
        // and shut down straight away.
        Shutdown(false);
        return;
    } else if (shader != nullptr) {
        model->ApplyShaderComponent(shaderVariables, LifeFraction(curTime, lifeSpan),
                                    GetDistanceAlpha() * alphaPercent);
    }
    StepSpriteTexture(u);
    if (postProcessKind != 0)
        model->ApplyPostProcessComponent(postProcessKind, *postProcess, u);
    const float s = scale.Evaluate(CurveLifeTime(scale, u));
    model->SetScale(Vector3{s, s, s});
}

bool ModelFx::IsRenderable() {
    const bool renderable = SfxBase::IsRenderable();
    // This query also hides the model when it may not be drawn, but it does not show it again;
    // UpdateFrame does that.
    if (!renderable && model != nullptr && model->IsVisible())
        model->SetVisible(false);
    return renderable;
}

}  // namespace zubo::world
