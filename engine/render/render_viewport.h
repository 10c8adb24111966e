#pragma once

#include <cstdint>

namespace zubo::render {

// A rectangle of the drawing surface with the depth range drawn into.
struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;

    bool operator==(const Viewport&) const = default;
};

}  // namespace zubo::render
