/*
 * Fixes the numbering of the render and sampler states and of the compare and stencil values,
 * together with the defaults. A state's enum value is its position in the matching default table,
 * so renumbering or inserting a state means changing the table too.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/fx/states.h"

namespace zubo::device {

// The render states every back end interprets alike, by index.
enum RenderState : unsigned {
    kRsDepthTest = 0,
    kRsDepthFunc = 1,
    kRsDepthWrite = 2,
    kRsSlopeScaledDepthBias = 3,
    kRsDepthBias = 4,
    kRsStencilRef = 5,
    kRsStencilReadMask = 6,
    kRsStencilWriteMask = 7,
    // Off by default. Front and back settings start alike: reference 0, masks 255, operations Keep
    // (0), function Always (6).
    kRsStencilEnable = 8,
    kRsStencilPass = 9,
    kRsStencilFail = 10,
    kRsStencilDepthFail = 11,
    kRsStencilFunc = 12,
    kRsBackStencilRef = 13,
    kRsBackStencilReadMask = 14,
    kRsBackStencilWriteMask = 15,
    kRsTwoSidedStencil = 16,
    kRsBackStencilPass = 17,
    kRsBackStencilFail = 18,
    kRsBackStencilDepthFail = 19,
    kRsBackStencilFunc = 20,
    kRsBlendEnable = 21,
    kRsBlendColor = 22,
    kRsSrcBlend = 23,
    kRsDestBlend = 24,
    kRsBlendOp = 25,
    kRsSeparateAlphaBlend = 26,
    kRsSrcBlendAlpha = 27,
    kRsDestBlendAlpha = 28,
    kRsBlendOpAlpha = 29,
    kRsScissorTest = 30,
    kRsColorWriteMask = 31,
    kRsCullMode = 32,
    kRsFrontFace = 33,
    kRsFillMode = 34,
};
using fx::kRenderStateCount;

// Values of the compare-function states (depth and stencil functions).
enum CompareValue : uint32_t {
    // A zeroed compare state therefore means LEqual, which is the depth function's default.
    kCmpLEqual = 0,
    kCmpGEqual = 1,
    kCmpLess = 2,
    kCmpGreater = 3,
    kCmpEqual = 4,
    kCmpNotEqual = 5,
    kCmpAlways = 6,
    kCmpNever = 7,
};

// Values of the stencil-operation states.
enum StencilOpValue : uint32_t {
    kStencilKeep = 0,
    kStencilZero = 1,
    kStencilReplace = 2,
    kStencilIncr = 3,
    kStencilIncrWrap = 4,
    kStencilDecr = 5,
    kStencilDecrWrap = 6,
    kStencilInvert = 7,
};

enum SamplerState : unsigned {
    kSsMinFilter = 0,
    kSsMagFilter = 1,
    kSsMipFilter = 2,
    kSsMipLodBias = 3,
    kSsAddressU = 4,
    kSsAddressV = 5,
    kSsAddressW = 6,
    kSsMaxAnisotropyMinusOne = 7,
    kSsBorderColor = 8,
};
using fx::kSamplerStateCount;
// One bit for each index from kSsMinFilter (0) to kSsBorderColor (8): (1 << 9) - 1 = 0x1FF. A
// tenth state would need another bit.
inline constexpr uint64_t kAllSamplerStatesMask = 0x1FF;

// What the default blocks hold (floats as their bits; both float defaults are 0).
inline constexpr std::array<uint32_t, kRenderStateCount> kDefaultRenderStates = {
    1, 0, 1, 0, 0, 0, 255, 255, 0, 0, 0, 0, 6, 0, 255, 255, 0, 0, 0, 0, 6, 0, 0, 6, 7, 0, 0, 6, 7, 0, 0, 15, 2, 0, 0};
// By index: min and mag filter 1, mip filter 0, LOD bias 0, the three address modes 1, and 0 for
// the last two.
inline constexpr std::array<uint32_t, kSamplerStateCount> kDefaultSamplerStates = {1, 1, 0, 0, 1, 1, 1, 0, 0};

}  // namespace zubo::device
