#pragma once

#include <cstdint>

namespace zubo::gl {

// What a context is created with. The OpenGL swap chain fills it and the context manager hands it
// on; the platform context lowers depth, stencil and samples to what the window's visual has.
struct GLContextParams {
    uint32_t kind = 0;     // GL interface kind
    uintptr_t window = 0;  // the window handle
    uint8_t swapInterval = 0;
    uint8_t depthBits = 24;
    uint8_t stencilBits = 8;
    uint8_t samples = 0;  // 0 or 1: no multisampling
    uint8_t colourBits = 24;
    uint8_t debug = 0;  // ask for a debug context; afterwards whether one was made
};

}  // namespace zubo::gl
