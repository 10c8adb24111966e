#include "engine/world/effects/gpu_particle_poly.h"

#include <algorithm>
#include <cstring>

#include "engine/math3d/rect.h"
#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/hashing.h"
#include "engine/world/effects/shader_variant_material.h"
#include "engine/world/sfx/i_sfx_settings.h"

namespace zubo::world {
namespace {

// 1/31: the 32 keys span the particle's life.
constexpr float kKeyStep = 0.032258f;
constexpr const char* kGpuEffect = "shader\\gpu_particle.fx";
static_assert(sizeof(Emitter::InstanceRecord) == 48, "the instance stream's record");

// A vector parameter of the material by its name.
void SetGpuParam(render::IMaterial& material, const char* name, const float* values, uint32_t floats) {
    material.SetFloatArray(common::HashString(name), values, floats, name);
}

}  // namespace

GpuParticlePoly* GpuParticlePoly::Create() { return BlockPool<GpuParticlePoly, 256>::Instance().New(); }

void GpuParticlePoly::Destroy() {
    SyncUpdateTask();
    BlockPool<GpuParticlePoly, 256>::Instance().Delete(this);
}

bool GpuParticlePoly::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!ParticlePoly::InitFromData(data, flags))
        return false;
    gpuEnabled = IsGpuEligible();
    if (gpuEnabled)
        FillKeys();
    // Without a draw item of the processor kind (no texture, no renderer) there is nothing to draw with.
    if (gpuEnabled && draw.IsReady() && !PrepareGpuMaterial())
        gpuEnabled = false;
    return true;
}

bool GpuParticlePoly::PrepareGpuMaterial() {
    const Macros chosen = GetMacros();
    render::IMaterial* made = CreateShaderVariantMaterial(kGpuEffect, {{"COLOR_CONTROL_MODE", chosen.colorControl},
                                                                       {"SCALE_CONTROL_MODE", chosen.scaleControl},
                                                                       {"SPR_MODE", chosen.spriteMode}});
    // A second set-up replaces the first one's material.
    if (gpuMaterial != nullptr)
        gpuMaterial->Release();
    gpuMaterial = made;
    if (gpuMaterial == nullptr)
        return false;
    // The draw item's depth and blend blocks decide.
    gpuMaterial->SetTransparentMode(0);
    draw.GetContext()->SetMaterial(gpuMaterial);
    draw.GetContext()->GetDrawInputs().geometryRenderer = &instanceDraw;
    return true;
}

void GpuParticlePoly::OnRenderLevelChanged(int32_t level) {
    ParticlePoly::OnRenderLevelChanged(level);
    if (gpuMaterial != nullptr)
        gpuMaterial->RebuildTechniques();
}

void GpuParticlePoly::ReleaseResources() {
    ParticlePoly::ReleaseResources();
    if (gpuMaterial != nullptr)
        gpuMaterial->Release();
    gpuMaterial = nullptr;
    instanceDraw.Release();
    gpuEnabled = false;
}

void GpuParticlePoly::Render(render::ISceneContext& queue, bool visible) {
    if (!gpuEnabled) {
        ParticlePoly::Render(queue, visible);
        return;
    }
    if (!BeginRender(visible))
        return;
    const int32_t count = GetDrawCount();
    render::RenderContext* item = draw.GetContext();
    if (count <= 0 || gpuMaterial == nullptr || item == nullptr)
        return;
    // Every slot of the storage, live or not, straight from the records: the shader draws nothing of
    // the dead ones.
    if (!instanceDraw.Upload(instances.data(), static_cast<uint32_t>(capacity)))
        return;
    instanceDraw.SetMirrored(textureFlip);
    WriteShaderParams();
    item->GetDrawInputs().depthBias = depthBias;
    item->SetWorldMatrix(Matrix::Identity().Data());
    item->SetQueueId(drawObject.level);
    queue.AddRenderContext(item);
    drawnCount = count;
}

void GpuParticlePoly::WriteShaderParams() {
    const BillboardAxes axes = GetFrameAxes();
    render::IMaterial& target = *gpuMaterial;
    const float up[4] = {axes.up.x, axes.up.y, axes.up.z, effectScale.x};
    const float right[4] = {axes.right.x, axes.right.y, axes.right.z, effectScale.y};
    // The particles are placed in world space: the effect's matrix is the identity, a column a row.
    const float world[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const uint32_t effect = effectColor.Evaluate(lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f);
    const float color[4] = {static_cast<float>((effect >> 16) & 0xFFu) / 255.0f,
                            static_cast<float>((effect >> 8) & 0xFFu) / 255.0f,
                            static_cast<float>(effect & 0xFFu) / 255.0f, static_cast<float>(effect >> 24) / 255.0f};
    const float alpha[4] = {alphaPercent * fadeFactor, 0.0f, 0.0f, 0.0f};
    const float forward[4] = {axes.facing.x, axes.facing.y, axes.facing.z, 0.0f};
    SetGpuParam(target, "InstUpDir", up, 4);
    SetGpuParam(target, "InstRightDir", right, 4);
    SetGpuParam(target, "InstWorldMat", world, 12);
    SetGpuParam(target, "InstColor_g", color, 4);
    SetGpuParam(target, "color_key", colorKeys[0].data(), 4 * kKeyCount);
    SetGpuParam(target, "script_alpha", alpha, 4);
    SetGpuParam(target, "wh_key", sizeKeys[0].data(), 4 * kKeyCount);
    SetGpuParam(target, "spr_info", spriteInfo.data(), 4);
    if (spriteKeyCount > 0)
        SetGpuParam(target, "spr_key", spriteKeys[0].data(), 4 * static_cast<uint32_t>(spriteKeyCount));
    SetGpuParam(target, "forward_dir", forward, 4);
}

uint32_t GpuParticlePoly::GetMemSize() const {
    return ParticlePoly::GetMemSize() + static_cast<uint32_t>(sizeof(GpuParticlePoly) - sizeof(ParticlePoly));
}

bool GpuParticlePoly::IsGpuEligible() const {
    if (spriteSheet && texture != nullptr && texture->GetFrameCount() > static_cast<uint32_t>(kSpriteKeyLimit))
        return false;
    return !spriteBlend && !soft && customMaterial.Get() == nullptr && !alongMoveDir;
}

GpuParticlePoly::Macros GpuParticlePoly::GetMacros() const {
    Macros macros;
    static constexpr const char* kColor[] = {"COLOR_CONTROL_WHOLE_TIME", "COLOR_CONTROL_LIFESPAN",
                                             "COLOR_CONTROL_MULTIPLY_WHOLE_PARTICLE",
                                             "COLOR_CONTROL_INTRP_WHOLE_PARTICLE"};
    static constexpr const char* kScale[] = {"SCALE_CONTROL_RATION", "SCALE_CONTROL_WIDTH_HEIGHT"};
    static constexpr const char* kSprite[] = {"SPR_MODE_PARTICLE_LIFE", "SPR_MODE_SPR_LIFE", "SPR_MODE_NONE"};
    if (colorType >= 0 && colorType <= 3)
        macros.colorControl = kColor[colorType];
    if (scaleStyle <= 1)
        macros.scaleControl = kScale[scaleStyle];
    if (sprWorkMode >= 0 && sprWorkMode <= 2)
        macros.spriteMode = kSprite[sprWorkMode];
    return macros;
}

void GpuParticlePoly::FillKeys() {
    for (int32_t i = 0; i < kKeyCount; ++i) {
        const float t = std::clamp(static_cast<float>(i) * kKeyStep, 0.0f, 1.0f);
        const uint32_t color = particleColor.Evaluate(t);
        colorKeys[static_cast<size_t>(i)] = {
            static_cast<float>((color >> 16) & 0xFFu) / 255.0f, static_cast<float>((color >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(color & 0xFFu) / 255.0f, static_cast<float>(color >> 24) / 255.0f};
        sizeKeys[static_cast<size_t>(i)] = {widthCurve.Evaluate(t), heightCurve.Evaluate(t), 0.0f, 0.0f};
    }
    spriteKeyCount = 0;
    spriteInfo = {};
    if (!spriteSheet || texture == nullptr || texture->GetFrameCount() == 0)
        return;
    // The frames as the sheet keeps them, not mapped into an atlas area.
    const uint32_t frames = texture->GetFrameCount();
    const uint32_t n = std::min(frames, static_cast<uint32_t>(kSpriteKeyLimit));
    spriteInfo = {static_cast<float>(n), texture->GetDuration() / static_cast<float>(frames), sprSpeedRate, 0.0f};
    for (uint32_t i = 0; i < n; ++i) {
        render::ITexture* frameTexture = nullptr;
        math3d::_Rect<float> rect{0.0f, 0.0f, 1.0f, 1.0f};
        texture->GetFrameByIndex(i % frames, &frameTexture, &rect);
        spriteKeys[i] = {rect.left, rect.top, rect.right, rect.bottom};
    }
    spriteKeyCount = static_cast<int32_t>(n);
}

int32_t GpuParticlePoly::GetDrawCount() const {
    int32_t count = capacity;
    if (count > 2)
        count = static_cast<int32_t>(static_cast<float>(count) *
                                     std::clamp(GetSfxSettings().GetParticleRatio(), 0.0f, 1.0f));
    return std::min(count, liveCount);
}

void GpuParticlePoly::WriteInstanceStreams(void* stream4, void* stream5) const {
    if (capacity <= 0)
        return;
    std::memcpy(stream4, instances.data(), static_cast<size_t>(capacity) * sizeof(InstanceRecord));
    std::memset(stream5, 0, static_cast<size_t>(capacity) * sizeof(uint32_t));
}

}  // namespace zubo::world
