#pragma once

#include <array>
#include <cstdint>

#include "engine/world/effects/gpu_particle_quads.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/effects/sfx_render_merger.h"

namespace zubo::world {

// The particle system drawn as one instanced draw of a unit quad per particle slot (effect kind 0 with
// GPU particles on): the processor spawns, moves and ages the particles, the vertex shader expands
// the quads from the instance records and evaluates colour, size and sprite frame from key arrays.
// A description the shader cannot draw falls back to the processor's drawing. Like systems may draw as
// one instanced draw a group (sfx_render_merger.h). Main thread.
class GpuParticlePoly final : public ParticlePoly, private IInstancedSfx {
public:
    static constexpr int32_t kKeyCount = 32;
    static constexpr int32_t kSpriteKeyLimit = 64;
    using Float4 = std::array<float, 4>;
    // The macro values of the shader variant; null leaves a macro at the effect's default.
    struct Macros {
        const char* colorControl = nullptr;
        const char* scaleControl = nullptr;
        const char* spriteMode = nullptr;
    };

    static GpuParticlePoly* Create();

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    uint32_t GetMemSize() const override;
    // One instanced draw of every slot; the processor's drawing when the shader cannot draw the effect.
    void Render(render::ISceneContext& queue, bool visible) override;
    void ReleaseResources() override;
    render::IMaterial* GetGpuMaterial() const { return gpuMaterial; }
    // Both materials build their techniques again.
    void OnRenderLevelChanged(int32_t level) override;

    // Sprite blending, soft particles, a custom material, along-move-direction and a sheet of more than 64
    // frames or not standard need the processor.
    bool IsGpuEligible() const;
    // A sheet the shader can draw: its frames on one texture and evenly timed (one frame may stand still).
    bool IsStandardSheet() const;
    bool IsGpuEnabled() const { return gpuEnabled; }
    Macros GetMacros() const;
    // The particle colour and size curves at 32 points of the particle's life, and a sheet's frames.
    void FillKeys();
    const std::array<Float4, kKeyCount>& GetColorKeys() const { return colorKeys; }
    const std::array<Float4, kKeyCount>& GetSizeKeys() const { return sizeKeys; }
    int32_t GetSpriteKeyCount() const { return spriteKeyCount; }
    const std::array<Float4, kSpriteKeyLimit>& GetSpriteKeys() const { return spriteKeys; }
    const Float4& GetSpriteInfo() const { return spriteInfo; }
    // The instances the merged batcher is told of: the capacity, thinned by the world's particle
    // ratio above 2 slots, at most the live count.
    int32_t GetDrawCount() const;
    // Every slot's 48-byte record in storage order into stream 4, a zero word a slot into stream 5.
    void WriteInstanceStreams(void* stream4, void* stream5) const;
    // The key like systems draw together by: the resource name's hash and what the draw of the
    // group's first system shares with them, this frame.
    uint32_t GetInstancedMergeKey() const;
    // The per-instance values the shader reads: the up and right axes with the effect's scale, the
    // world rows and the effect colour.
    struct InstanceValues {
        float up[4];
        float right[4];
        float world[12];
        float color[4];
    };
    InstanceValues GetInstanceValues();
    const GpuParticleInstances& GetInstanceDraw() const { return instanceDraw; }

private:
    template <typename, uint32_t, size_t>
    friend class zubo::BlockPool;

    ~GpuParticlePoly() override;
    void Destroy() override;
    // A group of like systems: every effect a range of the largest one's slots.
    uint32_t GetInstanceSlots() override { return capacity > 0 ? static_cast<uint32_t>(capacity) : 0; }
    void WriteInstances(uint8_t* const* streams, uint32_t slots) override;
    void WriteInstanceValues(float* const* arrays) override;
    void QueueInstanced(render::ISceneContext& queue, const InstancedGroup& group) override;
    const char* GetMergedFileName() override { return fileName.c_str(); }
    const char* GetMergedName() override { return name; }
    uint32_t HashSharedValues() const;
    // What the draw of one system or of a group sets besides the per-instance arrays.
    void WriteSharedParams();
    void QueueItem(render::ISceneContext& queue);
    // The material of "shader\gpu_particle.fx" with the description's macros on the draw item; false
    // when the renderer gives none.
    bool PrepareGpuMaterial();

    bool gpuEnabled = false;
    render::IMaterial* gpuMaterial = nullptr;
    GpuParticleInstances instanceDraw;
    std::array<Float4, kSpriteKeyLimit> spriteKeys{};
    Float4 spriteInfo{};
    std::array<Float4, kKeyCount> colorKeys{};
    std::array<Float4, kKeyCount> sizeKeys{};
    int32_t spriteKeyCount = 0;
    // The instances the system joined its group with this frame.
    int32_t mergedCount = 0;
    // The hash of the values a group takes from its first system, made once the keys are.
    uint32_t sharedValues = 0;
};

}  // namespace zubo::world
