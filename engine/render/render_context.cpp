/*
 * Holds what a draw needs: geometry, matrices, a material or a technique, state and sampler
 * blocks, lighting and shader inputs. Contexts come from a shared pool and are reused: Reset drops
 * references, overrides, geometry and draw inputs but keeps matrices, states, sort keys and
 * lighting. State setters turn descriptions into shared blocks through RenderStateCache, and null
 * brings back the cache's default. SetTechnique resets the blocks when the technique changes, so
 * it has to come before the setters that choose them.
 */
#include "engine/render/render_context.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_overrides.h"
#include "engine/utils/block_pool.h"

namespace zubo::render {
namespace {

constexpr uint32_t kItemsPerBlock = 1000;
using ItemPool = BlockPool<RenderContext, kItemsPerBlock, 16>;

constexpr size_t kFullLightIndex = 6;

}  // namespace

// New and Delete work on the same pool, so a context from New must go back through Delete, not a
// plain delete.
RenderContext* RenderContext::New() { return ItemPool::Instance().New(); }

bool RenderContext::Delete(RenderContext* item) { return ItemPool::Instance().Delete(item); }

size_t RenderContext::GetLiveCount() { return ItemPool::Instance().GetLiveCount(); }

size_t RenderContext::GetPoolBytes() { return ItemPool::Instance().GetCore().GetTotalBytes(); }

RenderContext::RenderContext() : worldMatrix(kIdentityMatrix), previousWorldMatrix(kIdentityMatrix) {
    lighting[kFullLightIndex] = 1.0f;
    ResetStates();
}

RenderContext::~RenderContext() { ReleaseReferences(); }

RenderContext::TransformMemo* RenderContext::GetTransformMemo() {
    // Made on first request and owned by the context; Reset and CopyFrom don't touch it.
    if (transformMemo == nullptr)
        transformMemo = std::make_unique<TransformMemo>();
    return transformMemo.get();
}

// SetMaterial and SetTechnique call this before storing, so a context holds a material or a
// technique, not both.
void RenderContext::ReleaseReferences() {
    if (material != nullptr) {
        material->Release();
        material = nullptr;
    }
    if (technique != nullptr) {
        technique->Release();
        technique = nullptr;
    }
}

void RenderContext::Reset() {
    ReleaseReferences();
    overrides = nullptr;
    geometry.Reset();
    // Contexts are reset and refilled every frame: the lists keep their storage.
    std::vector<uint32_t> instances = std::move(drawInputs.pendingInstances);
    std::vector<std::pair<uint32_t, ITexture*>> textures = std::move(drawInputs.textures);
    drawInputs = DrawInputs{};
    instances.clear();
    textures.clear();
    drawInputs.pendingInstances = std::move(instances);
    drawInputs.textures = std::move(textures);
}

void RenderContext::SetMaterial(IMaterial* value) {
    if (value == material) {
        return;
    }
    if (value != nullptr) {
        // The new reference is taken before the old ones go, as the old material could be what
        // keeps the new one alive.
        value->AddRef();
    }
    ReleaseReferences();
    material = value;
    materialName = value != nullptr && value->GetName() != nullptr ? value->GetName() : "";
}

void RenderContext::SetTechnique(ITechnique* value) {
    if (value == technique) {
        return;
    }
    if (value != nullptr) {
        value->AddRef();
    }
    ReleaseReferences();
    // States chosen for the former technique go back to the cache's defaults; SetMaterial leaves
    // them as they are.
    ResetStates();
    technique = value;
}

ITechnique* RenderContext::GetTechnique() const { return material != nullptr ? material->GetTechnique() : technique; }

void RenderContext::SetWorldMatrix(const float* matrix) {
    // Shifts on each call, not once a frame: two calls in one frame leave the first call's matrix
    // as the previous one.
    previousWorldMatrix = worldMatrix;
    std::memcpy(worldMatrix.data(), matrix, sizeof(Matrix));
}

void RenderContext::SetExtents(const std::array<int32_t, 3>& low, const std::array<int32_t, 3>& high, uint32_t word) {
    extentsLow = low;
    extentsHigh = high;
    extentsWord = word;
}

void RenderContext::SetInstanceData(const void* data) {
    if (data != nullptr) {
        std::memcpy(instanceData.data(), data, kInstanceDataSize);
    }
}

void RenderContext::CopyFrom(const RenderContext& other) {
    if (&other == this) {
        return;
    }
    geometry.Assign(other.geometry);
    worldMatrix = other.worldMatrix;
    // Assigned directly, because SetWorldMatrix would put this context's own old matrix here.
    previousWorldMatrix = other.previousWorldMatrix;
    param = other.param;
    contextWord = other.contextWord;
    extentsWord = other.extentsWord;
    extentsLow = other.extentsLow;
    extentsHigh = other.extentsHigh;
    if (other.material != nullptr) {
        SetMaterial(other.material);
    } else {
        SetTechnique(other.technique);
    }
    // Must follow the material or technique: SetTechnique resets the blocks and clears the
    // samplers, which would wipe out states copied earlier.
    states = other.states;
    samplerStates = other.samplerStates;
    primaryStates = other.primaryStates;
    sortKeys = other.sortKeys;
    queueId = other.queueId;
    lighting = other.lighting;
}

void RenderContext::BlendLighting(const float* values) {
    for (size_t i = 0; i < kBlendedLightingCount; ++i) {
        // Each call moves 70 percent of the way to the new value: 1.0 with a target of 0 becomes
        // 0.3, then 0.09.
        lighting[i] = 0.7f * values[i] + 0.3f * lighting[i];
    }
    // The shaders read the blend as "TodProbeGI".
    static_assert(sizeof lighting == sizeof drawInputs.todProbe);
    // Copies the whole array, not just the blended entries. Reset replaces drawInputs but keeps
    // lighting, so the probe values need a new call after it.
    std::memcpy(drawInputs.todProbe.data(), lighting.data(), sizeof lighting);
}

void RenderContext::SetStates(uint32_t slot, StatesPtr block) {
    // Wraps the slot into 0 to 3, so 6 lands in slot 2.
    slot &= 3;
    states[slot] = block ? std::move(block) : RenderStateCache::Instance().GetDefault(slot);
}

void RenderContext::SetDepthStates(const DepthDesc* desc) {
    SetStates(kDepthSlot, desc != nullptr ? RenderStateCache::Instance().GetDepthStates(*desc) : nullptr);
}

void RenderContext::SetBlendStates(const BlendDesc* desc) {
    SetStates(kBlendSlot, desc != nullptr ? RenderStateCache::Instance().GetBlendStates(*desc) : nullptr);
}

void RenderContext::StoreRasterStates() {
    // The block is rebuilt from all four stored values, so changing the cull or fill mode keeps
    // the others. The words go in a fixed order: scissor, cull, front face, fill.
    SetStates(kRasterSlot,
              RenderStateCache::Instance().GetRasterStates({primaryStates.scissorTest, primaryStates.cullMode,
                                                            primaryStates.frontFace, primaryStates.fillMode}));
}

void RenderContext::SetPrimaryStates(uint32_t cullMode, bool frontCounterClockwise) {
    bool cullBack = true;
    if (material != nullptr) {
        material->GetCullBack(&cullBack);
    }
    // A material that turns back culling off replaces the caller's mode with 0. It is asked only
    // here, so a material set later doesn't change the stored mode.
    primaryStates.cullMode = cullBack ? cullMode : 0;
    primaryStates.frontFace = frontCounterClockwise ? 0 : 1;
    StoreRasterStates();
}

std::pair<uint32_t, bool> RenderContext::GetPrimaryStates() const {
    return {primaryStates.cullMode, primaryStates.frontFace == 0};
}

void RenderContext::SetFillMode(uint32_t mode) {
    primaryStates.fillMode = mode;
    StoreRasterStates();
}

void RenderContext::SetSamplerStates(uint32_t sampler, StatesPtr block) {
    auto at = std::find_if(samplerStates.begin(), samplerStates.end(),
                           [sampler](const auto& entry) { return entry.first == sampler; });
    if (block) {
        if (at != samplerStates.end()) {
            at->second = std::move(block);
        } else {
            samplerStates.emplace_back(sampler, std::move(block));
        }
    } else if (at != samplerStates.end()) {
        // The last entry takes the removed one's place.
        *at = std::move(samplerStates.back());
        samplerStates.pop_back();
    }
}

void RenderContext::SetSamplerStates(uint32_t sampler, const SamplerDesc* desc) {
    // A null description becomes an empty block, which makes the other overload remove the
    // sampler's entry.
    SetSamplerStates(sampler, desc != nullptr ? RenderStateCache::Instance().GetSamplerStates(*desc) : nullptr);
}

const StatesPtr& RenderContext::GetSamplerStates(uint32_t sampler) const {
    for (const auto& [index, block] : samplerStates) {
        if (index == sampler) {
            // A reference into samplerStates, good only until that list changes.
            return block;
        }
    }
    return RenderStateCache::Instance().GetDefaultSampler();
}

void RenderContext::ResetStates() {
    RenderStateCache& cache = RenderStateCache::Instance();
    for (uint32_t slot = 0; slot < states.size(); ++slot) {
        states[slot] = cache.GetDefault(slot);
    }
    samplerStates.clear();
}

bool RenderContext::GetOverrideValue(uint32_t id, ITexture** out) const {
    return overrides != nullptr && overrides->GetTexture(id, out);
}

bool RenderContext::GetOverrideMatrix(uint32_t id, float* out) const {
    return overrides != nullptr && overrides->GetMatrix(id, out);
}

bool RenderContext::GetTextureMatrix(uint32_t sampler, float* out) {
    ITexture* bound = nullptr;
    // An override counts only when its texture exists and is valid; the material is told of it
    // below.
    const bool overridden = GetOverrideValue(sampler, &bound) && bound != nullptr && bound->IsValid();
    if (overridden) {
        const uint32_t kind = bound->GetTextureType();
        // The current frame of a sprite or clip comes first; after it the material's matrix, then
        // the override matrix, then identity.
        if (kind == kTextureTypeSprite || kind == kTextureTypeClip) {
            math3d::_Matrix4<float> frame;
            bound->GetFrameUVTransform(&frame);
            std::copy_n(&frame.m[0][0], 16, out);
            return true;
        }
    }
    if (material != nullptr && material->GetTextureMatrix(sampler, overridden, out)) {
        return true;
    }
    if (GetOverrideMatrix(sampler, out)) {
        return true;
    }
    // The caller gets a usable matrix in this case too; false says that no source had one.
    std::copy(kIdentityMatrix.begin(), kIdentityMatrix.end(), out);
    return false;
}

void RenderContext::RefreshTexTransform() {
    // Covers sampler 0 alone. The result lies in drawInputs, so this must run after Reset.
    drawInputs.hasTexTransform = GetTextureMatrix(0, drawInputs.texTransform.data());
}

}  // namespace zubo::render
