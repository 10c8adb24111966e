/*
 * Converts one colour through the terrain's device, asked for anew on each call, so no device
 * pointer is kept.
 */
#include "engine/terrain/chunk_device_colours.h"

#include "engine/device/i_d3d_device.h"
#include "engine/device/zubo_device.h"
#include "engine/terrain/terrain_module_values.h"

namespace zubo::terrain {

uint32_t ToDeviceColour(uint32_t argb) {
    device::ZuboDevice* device = GetTerrainDevice();
    return device == nullptr ? argb : device->ToDeviceColor(argb);
}

}  // namespace zubo::terrain
