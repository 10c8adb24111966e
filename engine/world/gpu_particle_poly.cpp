/*
 * Adds to the particle emitter what drawing it as hardware instances needs: a decision at load
 * time whether the description qualifies, colour and size curves baked into key tables, shader
 * macro names and the filling of the instance streams. The base class must load the description
 * first, because the eligibility test and the baking read the fields and curves it holds. Objects
 * come from a block pool through Create and have to go back through Destroy.
 */
#include "engine/world/gpu_particle_poly.h"

#include <algorithm>
#include <cstring>

#include "engine/utils/block_pool.h"
#include "engine/world_sfx/i_sfx_settings.h"

namespace zubo::world {
namespace {

// 1/31: the 32 keys span the particle's life.
constexpr float kKeyStep = 0.032258f;

}  // namespace

GpuParticlePoly* GpuParticlePoly::Create() { return BlockPool<GpuParticlePoly, 256>::Instance().New(); }

void GpuParticlePoly::Destroy() {
    // Must come before Delete, so that no update task still works on a block the pool may hand out
    // again.
    SyncUpdateTask();
    BlockPool<GpuParticlePoly, 256>::Instance().Delete(this);
}

bool GpuParticlePoly::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!ParticlePoly::InitFromData(data, flags))
        return false;
    gpuEnabled = IsGpuEligible();
    if (gpuEnabled)
        FillKeys();
    return true;
}

uint32_t GpuParticlePoly::GetMemSize() const {
    // Adds just the bytes this class has beyond its base, on the premise that the base's figure
    // already covers a ParticlePoly.
    return ParticlePoly::GetMemSize() + static_cast<uint32_t>(sizeof(GpuParticlePoly) - sizeof(ParticlePoly));
}

bool GpuParticlePoly::IsGpuEligible() const { return !spriteBlend && !soft && !customMaterial && !alongMoveDir; }

GpuParticlePoly::Macros GpuParticlePoly::GetMacros() const {
    Macros macros;
    static constexpr const char* kColor[] = {"COLOR_CONTROL_WHOLE_TIME", "COLOR_CONTROL_LIFESPAN",
                                             "COLOR_CONTROL_MULTIPLY_WHOLE_PARTICLE",
                                             "COLOR_CONTROL_INTRP_WHOLE_PARTICLE"};
    static constexpr const char* kScale[] = {"SCALE_CONTROL_RATION", "SCALE_CONTROL_WIDTH_HEIGHT"};
    static constexpr const char* kSprite[] = {"SPR_MODE_PARTICLE_LIFE", "SPR_MODE_SPR_LIFE", "SPR_MODE_NONE"};
    // A value outside its table leaves the macro as Macros initialises it.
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
        // The last of 32 keys samples at 31 * 0.032258 = 0.999998, just short of the curve's end.
        const float t = std::clamp(static_cast<float>(i) * kKeyStep, 0.0f, 1.0f);
        const uint32_t color = particleColor.Evaluate(t);
        // The packed colour has its top byte moved to the last place and each byte scaled to 0..1:
        // 0x80FF4000 becomes {1.0, 0.251, 0.0, 0.502}.
        colorKeys[static_cast<size_t>(i)] = {
            static_cast<float>((color >> 16) & 0xFFu) / 255.0f, static_cast<float>((color >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(color & 0xFFu) / 255.0f, static_cast<float>(color >> 24) / 255.0f};
        sizeKeys[static_cast<size_t>(i)] = {widthCurve.Evaluate(t), heightCurve.Evaluate(t), 0.0f, 0.0f};
    }
    // No texture here is a sprite sheet.
    spriteKeyCount = 0;
}

// The detail ratio cuts the capacity, not the live count. With a capacity of 100 and a ratio of
// 0.5, 80 live particles draw 50 but 30 live ones still draw 30. The product is truncated, and
// capacities of 1 or 2 ignore the ratio.
int32_t GpuParticlePoly::GetDrawCount() const {
    int32_t count = capacity;
    if (count > 2)
        count = static_cast<int32_t>(static_cast<float>(count) *
                                     std::clamp(GetSfxSettings().GetParticleRatio(), 0.0f, 1.0f));
    return std::min(count, liveCount);
}

// Both streams need room for the full capacity, however few particles are live.
void GpuParticlePoly::WriteInstanceStreams(void* stream4, void* stream5) const {
    if (capacity <= 0)
        return;
    std::memcpy(stream4, instances.data(), static_cast<size_t>(capacity) * sizeof(InstanceRecord));
    std::memset(stream5, 0, static_cast<size_t>(capacity) * sizeof(uint32_t));
}

}  // namespace zubo::world
