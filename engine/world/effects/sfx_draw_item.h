#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math3d/matrix4.h"

namespace zubo::render {
class IMaterial;
class ISceneContext;
class ITexture;
class RenderContext;
class RenderOverrides;
class VertexPoolDynamic;
}  // namespace zubo::render

namespace zubo::world {

class SfxBase;
struct SfxRenderObject;

// The draw item an effect kind draws its frame's vertex block with: an instance of the description's own
// material, or else the blend mode's variant of the particle effect or its soft technique, as its material
// (with its "blend_op"), the mode's blend block, depth tested but not written, the texture on stage 0 (and
// for sprite blending of the variant on stage 1 with the black gradient on 2), all with the effects'
// sampler block. Main thread.
class SfxDrawItem {
public:
    SfxDrawItem();
    ~SfxDrawItem();
    SfxDrawItem(const SfxDrawItem&) = delete;
    SfxDrawItem& operator=(const SfxDrawItem&) = delete;

    // False, with nothing kept, without a renderer or when it gives no technique or material: the
    // effect lives but draws nothing.
    bool Prepare(render::ITexture* texture, int32_t blendMode, bool spriteBlend, render::IMaterial* own = nullptr,
                 bool soft = false);
    void Release();
    bool IsReady() const { return item != nullptr && material != nullptr; }
    render::IMaterial* GetMaterial() const { return material; }
    render::RenderContext* GetContext() const { return item; }
    // The texture stages wrap (the default) or clamp their coordinates.
    void SetRepeating(bool repeat);
    // The material builds its techniques again (a render level or macro changed).
    void RebuildMaterial();
    // A packed colour (ARGB) as four floats 0..1 (red, green, blue, alpha) in the material's parameter
    // of that key and name; true when the material's values changed with it.
    bool SetColorParam(uint32_t key, const char* name, uint32_t argb);
    // What decides the material's values: its technique or the description's own material it copies, the
    // blend mode's operation and every colour set on it. Draw items of one answer draw alike, so their
    // effects may share one draw; 0 before Prepare.
    uint32_t GetMaterialValues() const;
    // Queues a block of the pool with the world matrix at the render object's level and depth bias; the
    // foreground-bypass list takes it too when asked.
    void Queue(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block, const Matrix& world,
               const SfxRenderObject& object, bool foregroundBypass);

private:
    render::IMaterial* material = nullptr;
    render::RenderContext* item = nullptr;
    std::unique_ptr<render::RenderOverrides> stages;
    // The technique or own material the material was made from, the blend mode, and the colours by key.
    uintptr_t source = 0;
    int32_t blendMode = 0;
    std::vector<std::pair<uint32_t, uint32_t>> colors;
};

// The renderer's answer whether soft particles can fade against the scene's depth; false without one.
bool SfxSoftParticlesSupported();

// Gives back a kind's draw item and its reference to the texture, and takes the kind's render object off
// the effect.
void ReleaseSfxDrawing(SfxBase& effect, SfxDrawItem& item, SfxRenderObject& object, render::ITexture*& texture);

}  // namespace zubo::world
