#pragma once

#include <cstdint>

namespace zubo::image {

struct PixelFormat;

// The pixel format of a DXGI_FORMAT code of a DDS file's Direct3D 10 header; 0 for a code without one (among them
// BC6H and BC7).
PixelFormat PixelFormatFromDXGIFormat(uint32_t code);

}  // namespace zubo::image
