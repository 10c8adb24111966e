#pragma once

#include <cstdint>
#include <string>

#include "engine/client/window_size_rules.h"

namespace zubo::client {

// What a size saved in "window.ini" must fit.
struct SavedSizeLimits {
    uint32_t displayWidth = 0;
    uint32_t displayHeight = 0;
    int32_t minHeight = 0;
    float minRatio = 0.0f;
};

// The width and height saved in the file (two unsigned numbers), when both read and the size
// fits the display, is at least the minimum height tall and at least that height times the
// smallest ratio wide; otherwise the configured size. The program only reads the file.
toolkit::WindowSize ReadSavedWindowSize(const std::string& systemPath, toolkit::WindowSize configured,
                                        const SavedSizeLimits& limits);

}  // namespace zubo::client
