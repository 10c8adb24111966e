#pragma once

#include <cstdint>
#include <memory>

#include "engine/fx/states.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"

// How the toolkit's four render-state groups become the engine device's render states: the
// toolkit numbers comparisons, stencil operations and blend factors its own way, the device (see
// engine/device/render_states.h) another.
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

}  // namespace zubo::mirelui
