/*
 * Builds and owns what an effect needs to draw a vertex block: a material, a render context and
 * the texture overrides. Prepare creates them, SetRepeating and SetColorParam adjust them, Queue
 * fills in the frame's values and submits the context, and Release undoes it all. The material's
 * origin, the blend mode and the colours set are remembered beside it, so that GetMaterialValues
 * can reduce them to one hash for comparing draw items. Queue uses the context unchecked, so it
 * needs a Prepare that returned true.
 */
#include "engine/world/effects/sfx_draw_item.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/hashing.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_render_object.h"
#include "engine/world/sfx/sfx_render_res.h"

namespace zubo::world {
namespace {

constexpr const char* kBlendOpParam = "blend_op";
constexpr uint32_t kMaterialValuesSeed = 0x9747b28cu;

}  // namespace

SfxDrawItem::SfxDrawItem() = default;

SfxDrawItem::~SfxDrawItem() { Release(); }

bool SfxDrawItem::Prepare(render::ITexture* texture, int32_t blendMode, bool spriteBlend, render::IMaterial* own,
                          bool soft) {
    // Starting from an empty state lets Prepare be called again with other settings, and means
    // each early return below leaves nothing behind.
    Release();
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer == nullptr || texture == nullptr)
        return false;
    SfxRenderRes& resources = SfxRenderRes::Instance();
    // The description's own material draws its own way: no second frame.
    spriteBlend = spriteBlend && own == nullptr;
    if (own != nullptr) {
        material = renderer->CreateMaterialInstance(own);
    } else {
        // Chooses between the variants of the particle effect; the soft techniques are looked up
        // by blend mode alone.
        const bool separateAlpha = texture->HasSeparateAlpha();
        render::ITechnique* technique = nullptr;
        if (soft)
            technique =
                spriteBlend ? resources.GetSoftTechniqueTwoTex(blendMode) : resources.GetSoftTechnique(blendMode);
        else
            technique = spriteBlend ? resources.GetEffectTwoTex(blendMode, separateAlpha, true, 0)
                                    : resources.GetEffect(blendMode, separateAlpha, true, 0);
        material = technique != nullptr ? renderer->CreateMaterialFromTechnique(technique) : nullptr;
    }
    if (material == nullptr)
        return false;
    // An address serves as the identity here: the description's material when one was given,
    // otherwise the technique. The new material's own address would differ for each draw item, and
    // no two would ever hash alike.
    source = own != nullptr ? reinterpret_cast<uintptr_t>(own) : reinterpret_cast<uintptr_t>(material->GetTechnique());
    this->blendMode = blendMode;
    // The draw item's depth and blend blocks decide, not a transparency mode of the material's.
    material->SetTransparentMode(0);
    const SfxRenderRes::Float4 blendOp = SfxRenderRes::GetBlendOp(blendMode);
    material->SetFloatArray(common::HashString(kBlendOpParam), blendOp.data(), 4, kBlendOpParam);
    item = render::RenderContext::New();
    item->SetMaterial(material);
    render::RenderStateCache& cache = render::RenderStateCache::Instance();
    item->SetStates(render::kBlendSlot, SfxRenderRes::GetBlendState(blendMode));
    item->SetStates(render::kDepthSlot, cache.GetDepthPreset(render::DepthPreset::TestOnly));
    item->SetPrimaryStates(0, true);
    stages = std::make_unique<render::RenderOverrides>();
    stages->SetTexture(0, texture);
    // Sprite blending reads two frames of the same texture, so it is bound twice.
    if (spriteBlend) {
        stages->SetTexture(1, texture);
        stages->SetTexture(2, resources.GetBlackGradient());
    }
    // Runs after the last SetTexture, because only stages already bound get a sampler block.
    for (const auto& [stage, bound] : stages->GetTextures())
        item->SetSamplerStates(stage, resources.GetSamplerStates(1));
    // The context gets a plain pointer while stages keeps ownership, which is why Release detaches
    // the overrides before it frees them.
    item->SetOverrides(stages.get());
    item->GetDrawInputs().textures = stages->GetTextures();
    return true;
}

// Sampler block 1 wraps and 0 clamps; Prepare sets 1. It has no effect before Prepare, and a later
// Prepare goes back to wrapping.
void SfxDrawItem::SetRepeating(bool repeat) {
    if (item == nullptr || stages == nullptr)
        return;
    const SfxRenderRes& resources = SfxRenderRes::Instance();
    for (const auto& [stage, bound] : stages->GetTextures())
        item->SetSamplerStates(stage, resources.GetSamplerStates(repeat ? 1 : 0));
}

// The context lets go of the overrides and the material before it is deleted, and only then are
// those two given up. Each pointer is checked and nulled, so a second call, such as the
// destructor's after an explicit Release, does nothing.
void SfxDrawItem::Release() {
    if (item != nullptr) {
        item->SetOverrides(nullptr);
        item->SetMaterial(nullptr);
        render::RenderContext::Delete(item);
        item = nullptr;
    }
    stages.reset();
    if (material != nullptr)
        material->Release();
    material = nullptr;
    source = 0;
    colors.clear();
}

// The hashed record is the source address in two words, the blend mode in one, then a key and a
// value for each colour. Two colours make 3 + 2 * 2 = 7 words, or 28 bytes.
uint32_t SfxDrawItem::GetMaterialValues() const {
    if (material == nullptr)
        return 0;
    // Asked every frame an effect's colour changes: a few colours are hashed without the heap.
    constexpr size_t kFewColors = 6;
    // Room for 3 + 2 * 6 = 15 words on the stack; from the seventh colour on, the vector takes
    // over.
    std::array<uint32_t, 3 + 2 * kFewColors> few{};
    std::vector<uint32_t> many;
    const size_t words = 3 + 2 * colors.size();
    uint32_t* record = few.data();
    if (colors.size() > kFewColors) {
        many.resize(words);
        record = many.data();
    }
    record[0] = static_cast<uint32_t>(source);
    // Widened to 64 bits first, since shifting a 32-bit uintptr_t by 32 would be undefined; the
    // word is then simply 0.
    record[1] = static_cast<uint32_t>(uint64_t{source} >> 32);
    record[2] = static_cast<uint32_t>(blendMode);
    for (size_t i = 0; i < colors.size(); ++i) {
        record[3 + 2 * i] = colors[i].first;
        record[4 + 2 * i] = colors[i].second;
    }
    uint32_t hash = 0;
    // Covers only the words in use, so the unused tail of the array has no part in the result.
    common::MurmurHash3_x86_32(record, words * sizeof(uint32_t), kMaterialValuesSeed, &hash);
    return hash;
}

void SfxDrawItem::RebuildMaterial() {
    if (material != nullptr)
        material->RebuildTechniques();
}

// Alpha sits in the top byte of the packed colour but goes last in the floats: 0x80FF0000 becomes
// red 1, green 0, blue 0, alpha 128 / 255, about 0.502.
bool SfxDrawItem::SetColorParam(uint32_t key, const char* name, uint32_t argb) {
    if (material == nullptr)
        return false;
    const float rgba[4] = {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                           static_cast<float>(argb >> 24) / 255.0f};
    material->SetFloatArray(key, rgba, 4, name);
    // Kept in key order, so that the same colours set in any order answer the same values.
    const auto at =
        std::lower_bound(colors.begin(), colors.end(), key,
                         [](const std::pair<uint32_t, uint32_t>& color, uint32_t k) { return color.first < k; });
    // The exchange stores the new colour and yields the old one, so setting the same colour again
    // answers false and the caller need not ask for a new hash.
    if (at != colors.end() && at->first == key)
        return std::exchange(at->second, argb) != argb;
    // Inserting at the lower bound keeps the vector sorted without another sort. A key not seen
    // before counts as a change whatever its colour.
    colors.insert(at, {key, argb});
    return true;
}

void SfxDrawItem::Queue(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block,
                        const Matrix& world, const SfxRenderObject& object, bool foregroundBypass) {
    item->GetDrawInputs().depthBias = object.depthBias;
    item->SetWorldMatrix(world.Data());
    item->SetQueueId(object.level);
    render::RenderGeometry& geometry = item->GetGeometry();
    // The pool's address and the block number together tell the geometry which vertices to draw;
    // both are set anew with each call.
    geometry.SetBufferSource(reinterpret_cast<uintptr_t>(pool));
    geometry.SetWord(static_cast<uint32_t>(block));
    queue.AddRenderContext(item);
    if (foregroundBypass)
        queue.AddForegroundBypass(item);
}

bool SfxSoftParticlesSupported() {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    return renderer != nullptr && renderer->SupportsSoftParticles();
}

// The draw item goes first, so that its stages no longer bind the texture when the reference to it
// is dropped. The effect's render object is cleared only if it is still this one, and the caller's
// texture pointer is nulled, so a repeated call releases nothing twice.
void ReleaseSfxDrawing(SfxBase& effect, SfxDrawItem& item, SfxRenderObject& object, render::ITexture*& texture) {
    item.Release();
    if (effect.GetRenderObject() == &object)
        effect.SetRenderObject(nullptr);
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
}

}  // namespace zubo::world
