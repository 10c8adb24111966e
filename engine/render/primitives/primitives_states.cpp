/*
 * Stores the raw words of each render-state description in the mesh and, except for the raster
 * one, at once fetches the matching block from the shared RenderStateCache. Null words leave both
 * the description and its block as they were.
 */
#include <algorithm>

#include "engine/render/primitives/primitives.h"

// The render-state descriptions of Primitives and the shared blocks the state cache gives for them.
namespace zubo::render {
namespace {

template <typename Desc>
void CopyWords(Desc& desc, const uint32_t* words) {
    // Reads desc.size() words, so the caller's array must hold at least that many.
    std::copy(words, words + desc.size(), desc.begin());
}

}  // namespace

void Primitives::SetBlendDesc(const uint32_t* words) {
    if (words != nullptr) {
        CopyWords(blendDesc, words);
        states.blocks[kBlendSlot] = RenderStateCache::Instance().GetBlendStates(blendDesc);
    }
}

void Primitives::SetRasterDesc(const uint32_t* words) {
    if (words != nullptr) {
        // Only the words are stored; states.blocks isn't touched here.
        CopyWords(rasterDesc, words);
    }
}

void Primitives::SetStencilDesc(const uint32_t* words) {
    if (words != nullptr) {
        CopyWords(stencilDesc, words);
        states.blocks[kStencilSlot] = RenderStateCache::Instance().GetStencilStates(stencilDesc);
    }
}

void Primitives::SetDepthDesc(const uint32_t* words) {
    if (words != nullptr) {
        CopyWords(depthDesc, words);
        states.blocks[kDepthSlot] = RenderStateCache::Instance().GetDepthStates(depthDesc);
    }
}

void Primitives::SetSamplerDesc(uint32_t sampler, const uint32_t* words) {
    if (words == nullptr || sampler >= kSamplerCount) {
        return;
    }
    CopyWords(samplerDescs[sampler], words);
    SamplerDesc values;
    // The cache is asked with just the leading words of the stored description, as many as
    // SamplerDesc holds.
    std::copy_n(samplerDescs[sampler].begin(), values.size(), values.begin());
    StatesPtr block = RenderStateCache::Instance().GetSamplerStates(values);
    // One entry per sampler number: setting a sampler again replaces its block.
    auto at = std::find_if(states.samplers.begin(), states.samplers.end(),
                           [sampler](const auto& entry) { return entry.first == sampler; });
    if (at != states.samplers.end()) {
        at->second = std::move(block);
    } else {
        states.samplers.emplace_back(sampler, std::move(block));
    }
}

const uint32_t* Primitives::GetSamplerDesc(uint32_t sampler) {
    // Points into the mesh, so a later SetSamplerDesc for this sampler changes what the caller
    // sees.
    return sampler < kSamplerCount ? samplerDescs[sampler].data() : nullptr;
}

}  // namespace zubo::render
