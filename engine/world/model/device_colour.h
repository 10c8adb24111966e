#pragma once

#include <cstdint>

namespace zubo::world {

// A colour from a file in the device's colour layout; unchanged while no device is published.
uint32_t ToDeviceColour(uint32_t fileColour);

}  // namespace zubo::world
