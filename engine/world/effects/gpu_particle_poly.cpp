/*
 * Draws a particle system by handing its raw particle records to a shader that works out colour,
 * size and sprite frame from key tables. Set-up decides whether the system qualifies, fills the
 * tables, hashes them and makes the material; a system that does not qualify is drawn by the base
 * class. Render either uploads and queues the system itself or registers it with the merger. In
 * the merged case the system's records and per-effect values are written through WriteInstances
 * and WriteInstanceValues, and QueueInstanced draws the whole group with one system's material and
 * shared values.
 */
#include "engine/world/effects/gpu_particle_poly.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "engine/math3d/rect.h"
#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/sfx_merge_key.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/shader_variant_material.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx/sfx_render_res.h"

namespace zubo::world {
namespace {

// 1/31: the 32 keys span the particle's life.
constexpr float kParticleKeyStep = 0.032258f;
constexpr const char* kGpuEffect = "shader\\gpu_particle.fx";
// Records are copied into the stream byte for byte, so their size in memory is the stride of the
// stream.
static_assert(sizeof(Emitter::InstanceRecord) == 48, "the instance stream's record");

// The shader values the system sets, per instance first; their names are hashed once.
enum ParticleParam : size_t {
    // The order must match kParticleParams, as the value indexes both the names and their hashes:
    // kParticleAlpha is 5, and entry 5 is "script_alpha".
    kParticleUp,
    kParticleRight,
    kParticleWorld,
    kParticleColor,
    kParticleColorKey,
    kParticleAlpha,
    kParticleSizeKey,
    kParticleSpriteInfo,
    kParticleSpriteKey,
    kParticleForward,
};
constexpr const char* kParticleParams[] = {"InstUpDir", "InstRightDir", "InstWorldMat", "InstColor_g",
                                           "color_key", "script_alpha", "wh_key",       "spr_info",
                                           "spr_key",   "forward_dir"};
constexpr size_t kParticleParamCount = std::size(kParticleParams);

// The last argument counts floats, not vectors: a table of 32 four-float keys is passed as 128.
// The hashes are made on the first call and shared by all systems.
void SetParticleParam(render::IMaterial& material, ParticleParam param, const float* values, uint32_t floats) {
    static const std::array<uint32_t, kParticleParamCount> ids = [] {
        std::array<uint32_t, kParticleParamCount> hashes{};
        for (size_t i = 0; i < kParticleParamCount; ++i)
            hashes[i] = common::HashString(kParticleParams[i]);
        return hashes;
    }();
    material.SetFloatArray(ids[param], values, floats, kParticleParams[param]);
}

}  // namespace

GpuParticlePoly* GpuParticlePoly::Create() { return BlockPool<GpuParticlePoly, 256>::Instance().New(); }

// The merger may still hold this system from an earlier Render, so it has to drop the pointer
// before the object goes. The cast picks the interface part, the same one ReleaseResources passes.
GpuParticlePoly::~GpuParticlePoly() { SfxRenderMerger::Instance().Forget(static_cast<IInstancedSfx&>(*this)); }

// The update task is synced first, since a task still at work would write into a slot already
// given back. The pool must be the one Create uses, with the same block size.
void GpuParticlePoly::Destroy() {
    SyncUpdateTask();
    BlockPool<GpuParticlePoly, 256>::Instance().Delete(this);
}

bool GpuParticlePoly::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!ParticlePoly::InitFromData(data, flags))
        return false;
    // Has to follow the base set-up, which must have settled the texture and the settings tested
    // here.
    gpuEnabled = IsGpuEligible();
    if (spriteSheet && texture != nullptr && !IsStandardSheet()) {
        // Said once a sheet: every system of its descriptions would say it again.
        static std::set<std::string> told;
        // At most 256 names are remembered; after that no further sheet is logged.
        if (told.size() < 256 && told.insert(texture->GetName()).second)
            common::LogWarning("spr file %s used in fx %s not standard", texture->GetName(), GetSfxName());
    }
    if (gpuEnabled) {
        // The tables come before the hash, which reads them.
        FillKeys();
        sharedValues = HashSharedValues();
    }
    // Without a draw item of the processor kind (no texture, no renderer) there is nothing to draw with.
    if (gpuEnabled && draw.IsReady() && !PrepareGpuMaterial())
        gpuEnabled = false;
    // Being refused by the GPU path is no failure: Render then hands the system to ParticlePoly.
    return true;
}

// Builds the shader variant from the three control modes and makes the draw item use it together
// with the instance geometry. If the material cannot be made, it returns before the draw item is
// changed, and InitFromData turns the GPU path off.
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

// Leaves the merger first, so that no group keeps a system whose material is going. With
// gpuEnabled off at the end, a later Render takes the base path and does not touch the released
// objects.
void GpuParticlePoly::ReleaseResources() {
    SfxRenderMerger::Instance().Forget(static_cast<IInstancedSfx&>(*this));
    mergedCount = 0;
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
    // The count decides whether anything is drawn and what is reported as drawn; the upload
    // further down still covers the whole capacity.
    const int32_t count = GetDrawCount();
    render::RenderContext* item = draw.GetContext();
    if (count <= 0 || gpuMaterial == nullptr || item == nullptr)
        return;
    // Here the system is only registered and nothing is uploaded. The count is kept in mergedCount
    // until WriteInstances reports it as drawn.
    if (WorldController::Instance().GetIsSfxMergeRender() && CanMerge() && !IsForegroundBypass()) {
        mergedCount = count;
        SfxRenderMerger::Instance().AddGpuParticle(*this, GetInstancedMergeKey(), static_cast<uint32_t>(count), queue);
        return;
    }
    // Every slot of the storage, live or not, straight from the records: the shader draws nothing of
    // the dead ones.
    if (!instanceDraw.Upload(instances.data(), nullptr, static_cast<uint32_t>(capacity)))
        return;
    const InstanceValues values = GetInstanceValues();
    render::IMaterial& target = *gpuMaterial;
    SetParticleParam(target, kParticleUp, values.up, 4);
    SetParticleParam(target, kParticleRight, values.right, 4);
    SetParticleParam(target, kParticleWorld, values.world, 12);
    SetParticleParam(target, kParticleColor, values.color, 4);
    WriteSharedParams();
    QueueItem(queue);
    drawnCount = count;
}

// Used by both the single and the merged draw, after the upload and the shader values. The world
// matrix is the identity because the particles already stand in world space.
void GpuParticlePoly::QueueItem(render::ISceneContext& queue) {
    render::RenderContext* item = draw.GetContext();
    instanceDraw.SetMirrored(textureFlip);
    item->GetDrawInputs().geometryRenderer = &instanceDraw;
    item->GetDrawInputs().depthBias = depthBias;
    item->SetWorldMatrix(Matrix::Identity().Data());
    item->SetQueueId(drawObject.level);
    queue.AddRenderContext(item);
}

// The spare fourth floats of the up and right axes carry the effect's two scales. The colour is
// packed with alpha in the top byte and is spread to red, green, blue, alpha in 0 to 1. Without a
// life span the colour curve is read at 0.
GpuParticlePoly::InstanceValues GpuParticlePoly::GetInstanceValues() {
    const BillboardAxes axes = GetFrameAxes();
    const uint32_t effect = effectColor.Evaluate(lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f);
    // The particles are placed in world space: the effect's matrix is the identity, a column a row.
    return {{axes.up.x, axes.up.y, axes.up.z, effectScale.x},
            {axes.right.x, axes.right.y, axes.right.z, effectScale.y},
            {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
            {static_cast<float>((effect >> 16) & 0xFFu) / 255.0f, static_cast<float>((effect >> 8) & 0xFFu) / 255.0f,
             static_cast<float>(effect & 0xFFu) / 255.0f, static_cast<float>(effect >> 24) / 255.0f}};
}

// Writes what a merged group has once, not per effect. The tables and the alpha product enter the
// merge key, so systems with different ones get different keys.
void GpuParticlePoly::WriteSharedParams() {
    const BillboardAxes axes = GetFrameAxes();
    render::IMaterial& target = *gpuMaterial;
    const float alpha[4] = {alphaPercent * fadeFactor, 0.0f, 0.0f, 0.0f};
    const float forward[4] = {axes.facing.x, axes.facing.y, axes.facing.z, 0.0f};
    SetParticleParam(target, kParticleColorKey, colorKeys[0].data(), 4 * kKeyCount);
    SetParticleParam(target, kParticleAlpha, alpha, 4);
    SetParticleParam(target, kParticleSizeKey, sizeKeys[0].data(), 4 * kKeyCount);
    SetParticleParam(target, kParticleSpriteInfo, spriteInfo.data(), 4);
    if (spriteKeyCount > 0)
        SetParticleParam(target, kParticleSpriteKey, spriteKeys[0].data(), 4 * static_cast<uint32_t>(spriteKeyCount));
    SetParticleParam(target, kParticleForward, forward, 4);
}

uint32_t GpuParticlePoly::HashSharedValues() const {
    // The keys, the sprite frames and the variant: what the group draws with from its first system.
    std::vector<float> values;
    // Room for both tables, the sprite info, the frames and three mode numbers: with 32 keys and
    // 10 frames, 4 x (64 + 1 + 10) + 3 = 303 floats.
    values.reserve(4 * (2 * kKeyCount + 1 + static_cast<size_t>(spriteKeyCount)) + 3);
    for (const auto* keys : {&colorKeys, &sizeKeys})
        for (const Float4& key : *keys)
            values.insert(values.end(), key.begin(), key.end());
    values.insert(values.end(), spriteInfo.begin(), spriteInfo.end());
    for (int32_t i = 0; i < spriteKeyCount; ++i)
        values.insert(values.end(), spriteKeys[static_cast<size_t>(i)].begin(),
                      spriteKeys[static_cast<size_t>(i)].end());
    values.insert(values.end(),
                  {static_cast<float>(colorType), static_cast<float>(scaleStyle), static_cast<float>(sprWorkMode)});
    // The bytes are hashed, so curves that differ in the last bit of one key already count as
    // different.
    return HashMergeValues(values.data(), values.size() * sizeof(float));
}

// Collects what one draw call cannot vary between systems. The texture counts by its address, the
// blend mode by its group. Alpha and fade count by their product: 0.5 x 1.0 and 1.0 x 0.5 give the
// same key part.
uint32_t GpuParticlePoly::GetInstancedMergeKey() const {
    return ComputeInstancedMergeKey(
        nameHash, {sharedValues, MergeKeyIdentity(reinterpret_cast<uintptr_t>(texture)),
                   static_cast<uint32_t>(SfxRenderRes::GetBlendGroup(blendMode)), static_cast<uint32_t>(kind),
                   static_cast<uint8_t>(renderBias), static_cast<uint32_t>(drawObject.level),
                   MergeKeyBits(alphaPercent * fadeFactor), MergeKeyBits(depthBias), textureFlip ? 1u : 0u});
}

// Fills the group's range for this system: the storage first, then empty records. With 128 slots
// for a storage of 100, the last 28 are cleared.
void GpuParticlePoly::WriteInstances(uint8_t* const* streams, uint32_t slots) {
    const uint32_t own = std::min(slots, GetInstanceSlots());
    WriteInstanceStreams(streams[0], streams[1]);
    // The rest of a range longer than the storage holds no live particle.
    auto* records = reinterpret_cast<InstanceRecord*>(streams[0]);
    std::fill(records + own, records + slots, InstanceRecord{});
    drawnCount = mergedCount;
}

// The order of the arrays is a contract with QueueInstanced, which sends 0 as up, 1 as right, 2 as
// world and 3 as colour.
void GpuParticlePoly::WriteInstanceValues(float* const* arrays) {
    const InstanceValues values = GetInstanceValues();
    std::memcpy(arrays[0], values.up, sizeof values.up);
    std::memcpy(arrays[1], values.right, sizeof values.right);
    std::memcpy(arrays[2], values.world, sizeof values.world);
    std::memcpy(arrays[3], values.color, sizeof values.color);
}

// Draws for all systems of the group with this one's material. The per-effect arrays grow with the
// group: 3 effects send 12 floats of up axes and 36 of matrices. A failed upload queues nothing.
void GpuParticlePoly::QueueInstanced(render::ISceneContext& queue, const InstancedGroup& group) {
    if (gpuMaterial == nullptr || draw.GetContext() == nullptr ||
        !instanceDraw.Upload(group.streams[0], group.streams[1], group.instances))
        return;
    render::IMaterial& target = *gpuMaterial;
    SetParticleParam(target, kParticleUp, group.arrays[0], 4 * group.effects);
    SetParticleParam(target, kParticleRight, group.arrays[1], 4 * group.effects);
    SetParticleParam(target, kParticleWorld, group.arrays[2], 12 * group.effects);
    SetParticleParam(target, kParticleColor, group.arrays[3], 4 * group.effects);
    WriteSharedParams();
    QueueItem(queue);
}

uint32_t GpuParticlePoly::GetMemSize() const {
    return ParticlePoly::GetMemSize() + static_cast<uint32_t>(sizeof(GpuParticlePoly) - sizeof(ParticlePoly));
}

// A sheet must fit the frame table and be standard. Blended sprite frames, soft particles, a
// custom material or alignment to the movement also keep a system on the base path.
bool GpuParticlePoly::IsGpuEligible() const {
    if (spriteSheet && texture != nullptr &&
        (texture->GetFrameCount() > static_cast<uint32_t>(kSpriteKeyLimit) || !IsStandardSheet()))
        return false;
    return !spriteBlend && !soft && customMaterial.Get() == nullptr && !alongMoveDir;
}

bool GpuParticlePoly::IsStandardSheet() const {
    // The shader binds one texture and takes frame i at i frame times.
    if (texture == nullptr || !texture->IsSingleTexture())
        return false;
    const uint32_t frames = texture->GetFrameCount();
    if (frames <= 1)
        return true;
    const float duration = texture->GetDuration();
    // Written as a negated comparison so that a NaN duration is refused too.
    if (!(duration > 0.0f))
        return false;
    const float step = duration / static_cast<float>(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        // Probes the middle of each frame's time, away from the borders where rounding could pick
        // a neighbour: 4 frames in 0.4 seconds are read at 0.05, 0.15, 0.25 and 0.35 and must give
        // 0 to 3.
        if (texture->GetFrameAtTime((static_cast<float>(i) + 0.5f) * step) != i)
            return false;
    }
    return true;
}

GpuParticlePoly::Macros GpuParticlePoly::GetMacros() const {
    // A colour or sprite mode outside its table keeps the default that Macros starts with.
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

// Samples the curves at 32 even steps, so the shader needs no curve code. The last key falls at 31
// x 0.032258 = 0.999998, practically the end of life. A packed colour of 0x80FF4000 becomes red
// 1.0, green 0.251, blue 0.0 and alpha 0.502.
void GpuParticlePoly::FillKeys() {
    for (int32_t i = 0; i < kKeyCount; ++i) {
        const float t = std::clamp(static_cast<float>(i) * kParticleKeyStep, 0.0f, 1.0f);
        const uint32_t color = particleColor.Evaluate(t);
        colorKeys[static_cast<size_t>(i)] = {
            static_cast<float>((color >> 16) & 0xFFu) / 255.0f, static_cast<float>((color >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(color & 0xFFu) / 255.0f, static_cast<float>(color >> 24) / 255.0f};
        sizeKeys[static_cast<size_t>(i)] = {widthCurve.Evaluate(t), heightCurve.Evaluate(t), 0.0f, 0.0f};
    }
    // Reset before the early return, so a second set-up without a sheet keeps no frames of the
    // first.
    spriteKeyCount = 0;
    spriteInfo = {};
    if (!spriteSheet || texture == nullptr || texture->GetFrameCount() == 0)
        return;
    // The frames as the sheet keeps them, not mapped into an atlas area.
    const uint32_t frames = texture->GetFrameCount();
    const uint32_t n = std::min(frames, static_cast<uint32_t>(kSpriteKeyLimit));
    // Holds the frame count, the seconds a frame lasts and the speed rate: 8 frames in 0.8 seconds
    // give 8 and 0.1.
    spriteInfo = {static_cast<float>(n), texture->GetDuration() / static_cast<float>(frames), sprSpeedRate, 0.0f};
    for (uint32_t i = 0; i < n; ++i) {
        render::ITexture* frameTexture = nullptr;
        math3d::_Rect<float> rect{0.0f, 0.0f, 1.0f, 1.0f};
        texture->GetFrameByIndex(i % frames, &frameTexture, &rect);
        spriteKeys[i] = {rect.left, rect.top, rect.right, rect.bottom};
    }
    spriteKeyCount = static_cast<int32_t>(n);
}

// The quality ratio cuts the capacity, not the live count: capacity 100 at ratio 0.5 with 70 alive
// gives 50, with 30 alive 30. Capacities of 1 and 2 are not cut. The product is truncated, so 3 at
// 0.3 gives 0 and the system is not drawn.
int32_t GpuParticlePoly::GetDrawCount() const {
    int32_t count = capacity;
    if (count > 2)
        count = static_cast<int32_t>(static_cast<float>(count) *
                                     std::clamp(GetSfxSettings().GetParticleRatio(), 0.0f, 1.0f));
    return std::min(count, liveCount);
}

// Copies all slots, dead ones included, and sets the second stream to zero, one 32-bit value a
// slot. Both targets need room for the full capacity.
void GpuParticlePoly::WriteInstanceStreams(void* stream4, void* stream5) const {
    if (capacity <= 0)
        return;
    std::memcpy(stream4, instances.data(), static_cast<size_t>(capacity) * sizeof(InstanceRecord));
    std::memset(stream5, 0, static_cast<size_t>(capacity) * sizeof(uint32_t));
}

}  // namespace zubo::world
