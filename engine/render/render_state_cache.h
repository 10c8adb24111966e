#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace zubo::fx {
class States;
}

namespace zubo::render {

using StatesPtr = std::shared_ptr<const fx::States>;

// The four state slots of a draw item.
enum StateSlot : uint32_t { kRasterSlot = 0, kDepthSlot = 1, kStencilSlot = 2, kBlendSlot = 3 };

// Descriptions: the family's state values in the order of its entry list.
using RasterDesc = std::array<uint32_t, 4>;    // scissor test, cull mode, front face, fill mode
using DepthDesc = std::array<uint32_t, 3>;     // test, compare function, write
using StencilDesc = std::array<uint32_t, 14>;  // front then back: masks, test, three ops, function
// The stencil slot's default: both masks 255, off, keep on every outcome, always passing.
inline constexpr StencilDesc kDefaultStencil = {255, 255, 0, 0, 0, 0, 6, 255, 255, 0, 0, 0, 0, 6};
using BlendDesc = std::array<uint32_t, 10>;   // on, colour, factors, op, separate alpha, ..., mask
using SamplerDesc = std::array<uint32_t, 8>;  // min, mag, mip filter, lod bias, three addresses, aniso
// The nine words an object records with its own render data; the first three are 1 for depth-tested
// geometry and 0 for geometry already in screen positions.
using RenderStateDesc = std::array<uint32_t, 9>;

enum class DepthPreset { TestWrite, TestOnly, None };
enum class BlendPreset { Opaque, Alpha, Additive, Multiply, ColorBlend };

// Process-wide cache of state blocks: equal values give the same shared block, so blocks can be
// compared by pointer.
class RenderStateCache {
public:
    static RenderStateCache& Instance();

    RenderStateCache();
    ~RenderStateCache();
    RenderStateCache(const RenderStateCache&) = delete;
    RenderStateCache& operator=(const RenderStateCache&) = delete;

    StatesPtr GetRasterStates(const RasterDesc& desc);
    StatesPtr GetDepthStates(const DepthDesc& desc);
    StatesPtr GetStencilStates(const StencilDesc& desc);
    StatesPtr GetBlendStates(const BlendDesc& desc);
    StatesPtr GetSamplerStates(const SamplerDesc& desc);

    // Default of a draw item's slot (raster, depth, stencil, blend).
    const StatesPtr& GetDefault(uint32_t slot) const;
    const StatesPtr& GetDefaultSampler() const;
    const StatesPtr& GetDepthPreset(DepthPreset preset) const;
    // writeAlpha false leaves the target's alpha untouched (colour mask 7).
    const StatesPtr& GetBlendPreset(BlendPreset preset, bool writeAlpha) const;
    // Indexed 0 to 3; others give the default.
    const StatesPtr& GetRasterPreset(uint32_t index) const;

private:
    class Family;

    std::unique_ptr<Family> raster;
    std::unique_ptr<Family> depth;
    std::unique_ptr<Family> stencil;
    std::unique_ptr<Family> blend;
    std::unique_ptr<Family> sampler;
    std::array<StatesPtr, 3> depthPresets;
    std::array<StatesPtr, 10> blendPresets;
    std::array<StatesPtr, 4> rasterPresets;
};

}  // namespace zubo::render
