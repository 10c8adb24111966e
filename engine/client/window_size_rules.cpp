#include "engine/client/window_size_rules.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win32/win32_constants.h"
#include "engine/client/window_desc.h"

namespace zubo::toolkit {

uint32_t ComputeWindowStyle(uint32_t flags) {
    using namespace winapi;
    uint32_t style = 0;
    if ((flags & WindowDesc::kNoCaption) == 0) {
        style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        if ((flags & WindowDesc::kMaximizeBox) != 0) {
            style |= WS_MAXIMIZEBOX;
        }
    }
    if ((flags & WindowDesc::kResizable) != 0) {
        style |= WS_THICKFRAME;
    }
    if ((flags & WindowDesc::kStartMinimized) != 0) {
        style |= WS_MINIMIZE;
    } else if ((flags & WindowDesc::kStartMaximized) != 0) {
        style |= WS_MAXIMIZE;
    }
    return style;
}

WindowSize ConstrainAspect(WindowSize size, WindowSize dragStart, const AspectLimits& limits, float tolerance,
                           int32_t workWidth, int32_t usableHeight) {
    const int32_t widthChange = size.width - dragStart.width;
    const int32_t heightChange = size.height - dragStart.height;
    size.height = std::max(size.height, limits.minHeight);
    size.width = std::max(size.width, static_cast<int32_t>(static_cast<float>(limits.minHeight) * limits.minAspect));
    if (size.height > 0) {
        const float ratio = static_cast<float>(size.width) / static_cast<float>(size.height);
        float limit = 0.0f;
        if (ratio < limits.minAspect - tolerance) {
            limit = limits.minAspect;
        } else if (ratio > limits.maxAspect + tolerance) {
            limit = limits.maxAspect;
        }
        if (limit > 0.0f) {
            if (std::abs(heightChange) <= std::abs(widthChange)) {
                size.height = static_cast<int32_t>(static_cast<float>(size.width) / limit);
            } else {
                size.width = static_cast<int32_t>(static_cast<float>(size.height) * limit);
            }
        }
    }
    size.width = std::min(size.width, workWidth);
    size.height = std::min(size.height, usableHeight);
    return size;
}

float StepAxis(float value, int32_t direction, float step) {
    if (direction > 0) {
        return std::min(std::max(value, 0.0f) + step, 1.0f);
    }
    if (direction < 0) {
        return std::max(std::min(value, 0.0f) - step, -1.0f);
    }
    if (value > 0.0f) {
        return std::max(value - step, 0.0f);
    }
    return std::min(value + step, 0.0f);
}

}  // namespace zubo::toolkit
