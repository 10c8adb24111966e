/*
 * Looks the device up through the engine interface on every call, and hands the colour back as it
 * came when the interface or its device is null.
 */
#include "engine/world/model/device_colour.h"

#include "engine/device/i_d3d_device.h"
#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"

namespace zubo::world {

uint32_t ToDeviceColour(uint32_t fileColour) {
    auto* owner = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice);
    device::ZuboDevice* device = owner != nullptr ? owner->GetDevice() : nullptr;
    return device != nullptr ? device->ToDeviceColor(fileColour) : fileColour;
}

}  // namespace zubo::world
