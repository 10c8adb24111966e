#pragma once

#include <cstdint>

namespace zubo::device {

// Presentation parameters of a swap chain; every swap chain keeps a copy.
struct DeviceParams {
    // Pointer-sized: it holds the window's handle.
    void* window = nullptr;
    uint32_t adapter = 0;
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    bool fullScreen = false;
    uint8_t depthBits = 0;
    uint8_t stencilBits = 0;
    bool verticalSync = false;
    // 0 none; written back with the count actually used.
    uint8_t multisample = 0;
};

}  // namespace zubo::device
