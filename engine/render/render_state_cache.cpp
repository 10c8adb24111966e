#include "engine/render/render_state_cache.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"

namespace zubo::render {
namespace {

using namespace device;

constexpr unsigned kRasterEntries[] = {kRsScissorTest, kRsCullMode, kRsFrontFace, kRsFillMode};
constexpr unsigned kDepthEntries[] = {kRsDepthTest, kRsDepthFunc, kRsDepthWrite};
constexpr unsigned kStencilEntries[] = {
    kRsStencilReadMask,  kRsStencilWriteMask, kRsStencilEnable,        kRsStencilPass,          kRsStencilFail,
    kRsStencilDepthFail, kRsStencilFunc,      kRsBackStencilReadMask,  kRsBackStencilWriteMask, kRsTwoSidedStencil,
    kRsBackStencilPass,  kRsBackStencilFail,  kRsBackStencilDepthFail, kRsBackStencilFunc};
constexpr unsigned kBlendEntries[] = {kRsBlendEnable,  kRsBlendColor,         kRsSrcBlend,      kRsDestBlend,
                                      kRsBlendOp,      kRsSeparateAlphaBlend, kRsSrcBlendAlpha, kRsDestBlendAlpha,
                                      kRsBlendOpAlpha, kRsColorWriteMask};
constexpr unsigned kSamplerEntries[] = {kSsMinFilter, kSsMagFilter, kSsMipFilter, kSsMipLodBias,
                                        kSsAddressU,  kSsAddressV,  kSsAddressW,  kSsMaxAnisotropyMinusOne};

constexpr RasterDesc kDefaultRaster = {0, 2, 0, 0};
constexpr DepthDesc kDefaultDepth = {1, 0, 1};
constexpr BlendDesc kDefaultBlend = {0, 0, 6, 7, 0, 0, 6, 7, 0, 15};
constexpr SamplerDesc kDefaultSampler = {1, 1, 1, 0, 1, 1, 0, 0};

constexpr size_t kInitialBuckets = 8;

}  // namespace

// One state family: its entry list, its default block and the blocks made so far, by value hash.
// Packed hashes of wide families can collide, so a hit is confirmed by the values.
class RenderStateCache::Family {
public:
    Family(std::span<const unsigned> entries, fx::StatesKind kind, uint64_t mask)
        : entries(entries), kind(kind), mask(mask), blocks(kInitialBuckets) {
        blocks.max_load_factor(1.0f);
    }

    template <size_t N>
    void MakeDefault(const std::array<uint32_t, N>& values) {
        defaultBlock = Get(values);
    }

    template <size_t N>
    StatesPtr Get(const std::array<uint32_t, N>& desc) {
        if (defaultBlock) {
            // The description laid over the default's values, hashed without making a block.
            std::array<uint32_t, 64> values{};
            const auto defaults = defaultBlock->GetValues();
            std::copy(defaults.begin(), defaults.end(), values.begin());
            for (size_t i = 0; i < N; ++i) {
                values[defaultBlock->Find(entries[i]).second] = desc[i];
            }
            auto [begin, end] = blocks.equal_range(defaultBlock->HashValues(values.data()));
            for (auto it = begin; it != end; ++it) {
                const auto stored = it->second->GetValues();
                if (std::equal(stored.begin(), stored.end(), values.begin())) {
                    return it->second;
                }
            }
        }
        std::unique_ptr<fx::States> made =
            defaultBlock ? defaultBlock->Clone()
                         : fx::States::Create(kind, static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32), 0);
        if (!made) {
            return nullptr;
        }
        for (size_t i = 0; i < N; ++i) {
            made->Set(entries[i], desc[i]);
        }
        const uint64_t hash = made->Hash();
        StatesPtr shared(std::move(made));
        blocks.emplace(hash, shared);
        return shared;
    }

    const StatesPtr& GetDefault() const { return defaultBlock; }

private:
    std::span<const unsigned> entries;
    fx::StatesKind kind;
    uint64_t mask;
    StatesPtr defaultBlock;
    std::unordered_multimap<uint64_t, StatesPtr> blocks;
};

namespace {

uint64_t MaskOf(std::span<const unsigned> entries) {
    uint64_t mask = 0;
    for (unsigned entry : entries) {
        mask |= uint64_t{1} << entry;
    }
    return mask;
}

}  // namespace

RenderStateCache& RenderStateCache::Instance() {
    static RenderStateCache cache;
    return cache;
}

RenderStateCache::RenderStateCache()
    : raster(std::make_unique<Family>(kRasterEntries, fx::StatesKind::Render, MaskOf(kRasterEntries))),
      depth(std::make_unique<Family>(kDepthEntries, fx::StatesKind::Render, MaskOf(kDepthEntries))),
      stencil(std::make_unique<Family>(kStencilEntries, fx::StatesKind::Render, MaskOf(kStencilEntries))),
      blend(std::make_unique<Family>(kBlendEntries, fx::StatesKind::Render, MaskOf(kBlendEntries))),
      sampler(std::make_unique<Family>(kSamplerEntries, fx::StatesKind::Sampler, kAllSamplerStatesMask)) {
    raster->MakeDefault(kDefaultRaster);
    depth->MakeDefault(kDefaultDepth);
    stencil->MakeDefault(kDefaultStencil);
    blend->MakeDefault(kDefaultBlend);
    sampler->MakeDefault(kDefaultSampler);

    depthPresets = {depth->GetDefault(), depth->Get(DepthDesc{1, 0, 0}), depth->Get(DepthDesc{0, 0, 0})};
    // (on, source factor, destination factor) of each preset; the alpha factors stay 6 and 7.
    constexpr std::array<std::array<uint32_t, 3>, 5> kBlendModes = {
        {{0, 6, 7}, {1, 6, 7}, {1, 6, 1}, {1, 4, 0}, {1, 2, 3}}};
    for (size_t mode = 0; mode < kBlendModes.size(); ++mode) {
        for (uint32_t writeAlpha = 0; writeAlpha < 2; ++writeAlpha) {
            const auto& [on, source, destination] = kBlendModes[mode];
            blendPresets[mode * 2 + writeAlpha] =
                blend->Get(BlendDesc{on, 0, source, destination, 0, 0, 6, 7, 0, writeAlpha != 0 ? 15u : 7u});
        }
    }
    rasterPresets = {raster->GetDefault(), raster->Get(RasterDesc{0, 0, 0, 0}), raster->GetDefault(),
                     raster->Get(RasterDesc{1, 2, 0, 0})};
}

RenderStateCache::~RenderStateCache() = default;

StatesPtr RenderStateCache::GetRasterStates(const RasterDesc& desc) { return raster->Get(desc); }
StatesPtr RenderStateCache::GetDepthStates(const DepthDesc& desc) { return depth->Get(desc); }
StatesPtr RenderStateCache::GetStencilStates(const StencilDesc& desc) { return stencil->Get(desc); }
StatesPtr RenderStateCache::GetBlendStates(const BlendDesc& desc) { return blend->Get(desc); }
StatesPtr RenderStateCache::GetSamplerStates(const SamplerDesc& desc) { return sampler->Get(desc); }

const StatesPtr& RenderStateCache::GetDefault(uint32_t slot) const {
    switch (slot) {
        case kRasterSlot:
            return raster->GetDefault();
        case kDepthSlot:
            return depth->GetDefault();
        case kStencilSlot:
            return stencil->GetDefault();
        default:
            return blend->GetDefault();
    }
}

const StatesPtr& RenderStateCache::GetDefaultSampler() const { return sampler->GetDefault(); }

const StatesPtr& RenderStateCache::GetDepthPreset(DepthPreset preset) const {
    return depthPresets[static_cast<size_t>(preset)];
}

const StatesPtr& RenderStateCache::GetBlendPreset(BlendPreset preset, bool writeAlpha) const {
    return blendPresets[static_cast<size_t>(preset) * 2 + (writeAlpha ? 1 : 0)];
}

const StatesPtr& RenderStateCache::GetRasterPreset(uint32_t index) const {
    return index < rasterPresets.size() ? rasterPresets[index] : raster->GetDefault();
}

}  // namespace zubo::render
