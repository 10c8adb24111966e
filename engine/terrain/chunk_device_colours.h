#pragma once

#include <cstdint>

namespace zubo::terrain {

// A file's 0xAARRGGBB colour in the device's byte order (the OpenGL device swaps red and blue); the
// swap is its own inverse, so the writer turns device colours back the same way. Unchanged without
// a device.
uint32_t ToDeviceColour(uint32_t argb);

}  // namespace zubo::terrain
