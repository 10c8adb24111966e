#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

// The game window's description, filled by the client before the window is made.
struct WindowDesc {
    enum Flag : uint32_t {
        kNoCaption = 0x02,
        kResizable = 0x04,
        kStartMinimized = 0x08,
        kStartMaximized = 0x10,
        kMaximizeBox = 0x20,
        kArrowAxes = 0x80,
    };

    const char* title = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t flags = 0;
    float axisStep = 0.01f;
    winapi::HINSTANCE instance = nullptr;
    // Less than 1: no limit.
    int32_t clientLimit = 0;
    int32_t minHeight = 0;
    float minAspect = 0.0f;
    float maxAspect = 0.0f;
};

}  // namespace zubo::toolkit
