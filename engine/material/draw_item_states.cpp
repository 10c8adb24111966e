/*
 * Puts an item's render and sampler states on the device and picks its camera matrices. The
 * material's transparent mode chooses shared depth and blend presets from the state cache, and the
 * item's own blocks fill in where the mode chooses none.
 */
#include "engine/material/draw_item_states.h"

#include <bit>
#include <bitset>

#include "engine/device/zubo_device.h"
#include "engine/fx/states.h"
#include "engine/material/effect_technique.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_material.h"
#include "engine/render/render_context.h"
#include "engine/render/render_state_cache.h"

namespace zubo::render {
namespace {

// Null means that the mode has no say and the item's own depth block applies, as for mode 0. The
// noDepth flag beats the mode: mode 1 with it gives None, not TestWrite.
const StatesPtr* DepthBlockFor(uint8_t mode, bool noDepth) {
    const RenderStateCache& cache = RenderStateCache::Instance();
    if (noDepth || mode == 7) {
        return &cache.GetDepthPreset(DepthPreset::None);
    }
    switch (mode) {
        case 1:
        case 3:
        case 4:
        case 6:
            return &cache.GetDepthPreset(DepthPreset::TestWrite);
        case 2:
        case 5:
        case 8:
            return &cache.GetDepthPreset(DepthPreset::TestOnly);
        default:
            return nullptr;
    }
}

// Modes pair with the depth choice: mode 5 is additive and tests depth without writing it, mode 4
// is alpha blended but still writes depth.
const StatesPtr* BlendBlockFor(uint8_t mode) {
    const RenderStateCache& cache = RenderStateCache::Instance();
    switch (mode) {
        case 1:
        case 3:
        case 7:
        case 8:
            return &cache.GetBlendPreset(BlendPreset::Opaque, true);
        case 2:
        case 4:
        case 6:
            return &cache.GetBlendPreset(BlendPreset::Alpha, true);
        case 5:
            return &cache.GetBlendPreset(BlendPreset::Additive, true);
        default:
            return nullptr;
    }
}

void ApplyBlock(fx::IApplied& device, const StatesPtr& block) {
    if (block != nullptr) {
        device.ApplyRenderStateBlock(*block);
    }
}

}  // namespace

void ApplyContextStates(fx::IApplied& device, const RenderContext& item) {
    const DrawInputs& inputs = item.GetDrawInputs();
    ApplyBlock(device, item.GetStates(kStencilSlot));
    device.ApplyRenderState(kStateStencilRef, inputs.stencilRef);
    device.ApplyRenderState(kStateBackStencilRef, inputs.stencilRef);
    const StatesPtr* depth = nullptr;
    const StatesPtr* blend = nullptr;
    // Without a material both choices stay null, so noDepth has no effect and the item's own
    // blocks are used.
    if (IMaterial* material = item.GetMaterial()) {
        const uint8_t mode = material->GetTransparentMode();
        depth = DepthBlockFor(mode, inputs.noDepth);
        blend = BlendBlockFor(mode);
    }
    if (depth != nullptr) {
        ApplyBlock(device, *depth);
    }
    if (blend != nullptr) {
        ApplyBlock(device, *blend);
    }
    ApplyBlock(device, item.GetStates(kRasterSlot));
    if (depth == nullptr) {
        ApplyBlock(device, item.GetStates(kDepthSlot));
    }
    // Set after the raster and depth blocks, so this value wins over a bias they may hold. It
    // travels as its raw 32 bits, not as a converted number.
    device.ApplyRenderState(kStateDepthBias, std::bit_cast<uint32_t>(inputs.depthBias));
    if (blend == nullptr) {
        ApplyBlock(device, item.GetStates(kBlendSlot));
    }
}

void ApplyContextSamplerStates(fx::IApplied& device, const RenderContext& item, const EffectTechnique& technique) {
    std::bitset<EffectTechnique::kMaxSamplers> marked;
    for (const auto& [key, texture] : item.GetDrawInputs().textures) {
        device.ApplySamplerStateBlock(key, item.GetSamplerStates(key).get());
        // A key past the last sampler is still sent to the device but not marked, since
        // bitset::set throws on it.
        if (key < marked.size()) {
            marked.set(key);
        }
    }
    for (const EffectTechnique::SamplerBinding& binding : technique.GetSamplerBindings()) {
        // Skips slots already served by a texture or an earlier binding. The slot must be below
        // kMaxSamplers, or test throws.
        if (!marked.test(binding.slot)) {
            marked.set(binding.slot);
            device.ApplySamplerStateBlock(binding.slot, item.GetSamplerStates(binding.slot).get());
        }
    }
}

CameraMatrices GetCameraMatrices(ICameraBase& camera, bool viewSpace, bool linearDepth) {
    if (viewSpace) {
        return {Matrix::Identity(), camera.GetProjection(linearDepth)};
    }
    // Called before the matrices are read; its result is dropped, so only its effect on the camera
    // can matter.
    camera.GetEffectiveView();
    return {camera.GetViewMatrix(), camera.GetViewProjection(linearDepth)};
}

}  // namespace zubo::render
