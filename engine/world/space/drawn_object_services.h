#pragma once

#include <cstdint>

#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::world {

// The render target screen points of the scene's drawn objects are given on.
inline constexpr uint8_t kMainRenderTarget = 0xFF;

// The engine's renderer; null before it starts.
inline render::IRenderer* EngineRenderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

// 0xAARRGGBB in the device's vertex-colour order (unchanged without a device); applying it twice gives
// the colour back.
inline uint32_t ToDeviceColor(uint32_t argb) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    return device != nullptr ? device->ToDeviceColor(argb) : argb;
}

}  // namespace zubo::world
