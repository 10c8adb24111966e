#pragma once

#include <cstdint>
#include <memory>

#include "engine/fx/states.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"

// How the toolkit's four render-state groups and its texture parameters become the engine device's
// render and sampler states: the toolkit numbers comparisons, stencil operations, blend factors,
// filters and wraps its own way, the device (see engine/device/render_states.h) another.
namespace zubo::mirelui {

// Toolkit value to device value; a value outside a table gives that table's fallback (always,
// keep, zero, add).
uint32_t DeviceCompareFunction(uint32_t toolkitValue);
uint32_t DeviceStencilOperation(uint32_t toolkitValue);
uint32_t DeviceBlendFactor(uint32_t toolkitValue);
uint32_t DeviceBlendOperation(uint32_t toolkitValue);

// The block of device render states each group applies as.
std::unique_ptr<fx::States> DepthStateBlock(const mirel2d::hal::DepthStateDesc& desc);
// Front and back faces alike.
std::unique_ptr<fx::States> StencilStateBlock(const mirel2d::hal::StencilStateDesc& desc);
// Never a separate alpha blend.
std::unique_ptr<fx::States> BlendStateBlock(const mirel2d::hal::BlendStateDesc& desc);
// A cull mode other than 0, 1 or 2 is left out of the block.
std::unique_ptr<fx::States> RasterStateBlock(const mirel2d::hal::RasterStateDesc& desc);

// A texture's sampler block as it starts: both addresses mode 0 (clamp), the minification,
// magnification and mip filters linear.
std::unique_ptr<fx::States> DefaultSamplerBlock();
// The toolkit's sampler codes into the block: filter 1 point, 2 linear, 3 or 4 linear with mip levels;
// wraps 1 and 2 the device's address modes 1 and 2, 3 or 4 mode 0. Other codes leave their entries.
void SetTexParameters(fx::States& block, int32_t filter, int32_t wrapS, int32_t wrapT);

}  // namespace zubo::mirelui
