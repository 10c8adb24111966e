#pragma once

#include <cstdint>

#include "engine/zbimage/pixel_format.h"

// The two ways the toolkit names an engine pixel format: the small numbers of the engine's format
// table (2 A8R8G8B8, 35 ETC1, 37 A8B8G8R8...) and 64-bit format descriptors. No descriptor is below
// 256, so one value tells which it is.
namespace zubo::mirelui {

image::PixelFormat EngineFormat(uint64_t value);
// The table number of a descriptor; 0 when the table has none.
uint32_t EngineFormatCode(const image::PixelFormat& format);
// The other byte order of 8-bit RGBA (A8B8G8R8 and A8R8G8B8); the format itself for any other.
image::PixelFormat OtherRgbaByteOrder(const image::PixelFormat& format);

}  // namespace zubo::mirelui
