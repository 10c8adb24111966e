#pragma once

#include <cstdint>

namespace zubo::toolkit {

struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct AspectLimits {
    int32_t minHeight = 0;
    float minAspect = 0.0f;
    float maxAspect = 0.0f;
};

// The Win32 style of the game window's flags (WindowDesc::Flag).
uint32_t ComputeWindowStyle(uint32_t flags);

// The size a drag may leave: at least the minimum height (and the width that height needs at
// the smallest aspect), the aspect brought back into its range along the side that moved
// least, and no more than the work area (less a caption) holds.
WindowSize ConstrainAspect(WindowSize size, WindowSize dragStart, const AspectLimits& limits, float tolerance,
                           int32_t workWidth, int32_t usableHeight);

// One frame of a virtual axis driven by a direction (-1, 0 or 1), kept in [-1, 1].
float StepAxis(float value, int32_t direction, float step);

}  // namespace zubo::toolkit
