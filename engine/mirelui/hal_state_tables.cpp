/*
 * Translates the toolkit's depth, stencil, blend, raster and sampler settings into state blocks
 * for the engine device. Single codes go through small tables with a fallback for codes out of
 * range, and the block builders combine the results into a new block that the caller owns.
 * SetTexParameters differs: it edits an existing block in place and leaves alone what its codes do
 * not cover.
 */
#include "engine/mirelui/hal_state_tables.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/device/render_states.h"

namespace zubo::mirelui {
namespace {

using namespace zubo::device;

// The value is unsigned, so a negative code converted on the way in becomes huge and takes the
// fallback instead of indexing before the table.
template <size_t N>
uint32_t Lookup(const std::array<uint32_t, N>& table, uint32_t value, uint32_t fallback) {
    return value < N ? table[value] : fallback;
}

// Walks the list twice because the block is created from its state numbers and only then given
// values. A state left out of the list is not part of the block, which differs from setting it to
// 0.
std::unique_ptr<fx::States> Block(std::initializer_list<std::pair<unsigned, uint32_t>> values,
                                  fx::StatesKind kind = fx::StatesKind::Render) {
    std::vector<unsigned> states;
    for (const auto& [state, value] : values) {
        states.push_back(state);
    }
    std::unique_ptr<fx::States> block = fx::States::Create(states, kind, 0);
    for (const auto& [state, value] : values) {
        block->Set(state, value);
    }
    return block;
}

}  // namespace

// The toolkit code is the position in the table: 3 gives kCmpLEqual, and 8 or more gives
// kCmpAlways, so an unknown comparison passes everything.
uint32_t DeviceCompareFunction(uint32_t toolkitValue) {
    static constexpr std::array<uint32_t, 8> kTable = {kCmpNever,   kCmpLess,     kCmpEqual,  kCmpLEqual,
                                                       kCmpGreater, kCmpNotEqual, kCmpGEqual, kCmpAlways};
    return Lookup(kTable, toolkitValue, kCmpAlways);
}

// An unknown code becomes kStencilKeep, which leaves the stencil contents unchanged.
uint32_t DeviceStencilOperation(uint32_t toolkitValue) {
    static constexpr std::array<uint32_t, 8> kTable = {kStencilKeep,     kStencilZero,    kStencilReplace,
                                                       kStencilIncr,     kStencilDecr,    kStencilInvert,
                                                       kStencilIncrWrap, kStencilDecrWrap};
    return Lookup(kTable, toolkitValue, kStencilKeep);
}

// Positions are toolkit codes and entries are device values, which part ways from code 5 on: 5
// gives 6, 9 gives 4 and 12 gives 10. Codes 0, 1 and anything from 14 up all give 0, the zero
// factor.
uint32_t DeviceBlendFactor(uint32_t toolkitValue) {
    // Code 0 is no factor of the toolkit's; 1 zero .. 11 source alpha saturate, 12 and 13 the
    // constant colour and its inverse.
    static constexpr std::array<uint32_t, 14> kTable = {0, 0, 1, 2, 3, 6, 7, 8, 9, 4, 5, 14, 10, 11};
    return Lookup(kTable, toolkitValue, 0);
}

// Codes 0 to 4 are numbered alike on both sides and pass through; anything higher becomes 0.
uint32_t DeviceBlendOperation(uint32_t toolkitValue) { return toolkitValue <= 4 ? toolkitValue : 0; }

std::unique_ptr<fx::States> DepthStateBlock(const mirel2d::hal::DepthStateDesc& desc) {
    return Block({{kRsDepthTest, desc.depthTestEnabled ? 1u : 0u},
                  {kRsDepthFunc, DeviceCompareFunction(desc.compareFunction)},
                  {kRsDepthWrite, desc.depthWriteEnabled ? 1u : 0u}});
}

// The description has one set of values for both faces, so each is written to the front state and
// its back twin. Two-sided stencil follows the same enable flag; a change to one face here needs
// the same change to the other.
std::unique_ptr<fx::States> StencilStateBlock(const mirel2d::hal::StencilStateDesc& desc) {
    const uint32_t enabled = desc.enabled ? 1u : 0u;
    const uint32_t compare = DeviceCompareFunction(desc.compareFunction);
    const uint32_t fail = DeviceStencilOperation(desc.failOperation);
    const uint32_t depthFail = DeviceStencilOperation(desc.depthFailOperation);
    const uint32_t pass = DeviceStencilOperation(desc.passOperation);
    return Block({{kRsStencilRef, desc.reference},
                  {kRsStencilReadMask, desc.readMask},
                  {kRsStencilWriteMask, desc.writeMask},
                  {kRsStencilEnable, enabled},
                  {kRsStencilPass, pass},
                  {kRsStencilFail, fail},
                  {kRsStencilDepthFail, depthFail},
                  {kRsStencilFunc, compare},
                  {kRsBackStencilRef, desc.reference},
                  {kRsBackStencilReadMask, desc.readMask},
                  {kRsBackStencilWriteMask, desc.writeMask},
                  {kRsTwoSidedStencil, enabled},
                  {kRsBackStencilPass, pass},
                  {kRsBackStencilFail, fail},
                  {kRsBackStencilDepthFail, depthFail},
                  {kRsBackStencilFunc, compare}});
}

// Separate alpha blending is switched off explicitly, so the one pair of factors and the one
// operation serve colour and alpha alike.
std::unique_ptr<fx::States> BlendStateBlock(const mirel2d::hal::BlendStateDesc& desc) {
    return Block({{kRsBlendEnable, desc.enabled ? 1u : 0u},
                  {kRsSrcBlend, DeviceBlendFactor(desc.sourceFactor)},
                  {kRsDestBlend, DeviceBlendFactor(desc.destinationFactor)},
                  {kRsBlendOp, DeviceBlendOperation(desc.operation)},
                  {kRsSeparateAlphaBlend, 0}});
}

std::unique_ptr<fx::States> RasterStateBlock(const mirel2d::hal::RasterStateDesc& desc) {
    const uint32_t scissor = desc.scissorTestEnabled ? 1u : 0u;
    const uint32_t frontFace = desc.frontFaceClockwise ? 0u : 1u;
    // A cull mode above 2 has no device value, so the block is built without kRsCullMode rather
    // than with a made-up setting.
    if (desc.cullMode <= 2) {
        return Block({{kRsScissorTest, scissor}, {kRsCullMode, desc.cullMode}, {kRsFrontFace, frontFace}});
    }
    return Block({{kRsScissorTest, scissor}, {kRsFrontFace, frontFace}});
}

// These are the values SetTexParameters writes for filter 3 or 4 and wrap 3 or 4.
std::unique_ptr<fx::States> DefaultSamplerBlock() {
    return Block({{kSsAddressU, 0}, {kSsAddressV, 0}, {kSsMinFilter, 1}, {kSsMagFilter, 1}, {kSsMipFilter, 1}},
                 fx::StatesKind::Sampler);
}

// Codes outside the handled ones change nothing, so a caller can alter one setting alone. On a
// default block, filter 2 with wrapS 1 and wrapT 0 turns the mip filter to 0 and the U address to
// 1, and leaves V at 0.
void SetTexParameters(fx::States& block, int32_t filter, int32_t wrapS, int32_t wrapT) {
    if (filter == 1) {
        block.Set(kSsMinFilter, 0);
        block.Set(kSsMagFilter, 0);
        block.Set(kSsMipFilter, 0);
    } else if (filter == 2) {
        block.Set(kSsMinFilter, 1);
        block.Set(kSsMagFilter, 1);
        block.Set(kSsMipFilter, 0);
    } else if (filter == 3 || filter == 4) {
        block.Set(kSsMinFilter, 1);
        block.Set(kSsMagFilter, 1);
        block.Set(kSsMipFilter, 1);
    }
    // Wraps 1 and 2 are device values already, 3 and 4 both fall back to 0, and any other code
    // keeps the axis as it was.
    const auto address = [&block](unsigned state, int32_t wrap) {
        if (wrap == 1 || wrap == 2) {
            block.Set(state, static_cast<uint32_t>(wrap));
        } else if (wrap == 3 || wrap == 4) {
            block.Set(state, 0);
        }
    };
    address(kSsAddressU, wrapS);
    address(kSsAddressV, wrapT);
}

}  // namespace zubo::mirelui
