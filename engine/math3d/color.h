#pragma once

#include <cstdint>

namespace zubo::math3d {

// A colour of four floats, nominally 0 to 1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    bool operator==(const Color&) const = default;
};

// A colour packed into one word as 0xAARRGGBB.
struct Color32 {
    uint32_t argb = 0;

    constexpr Color32() = default;
    constexpr explicit Color32(uint32_t argb) : argb(argb) {}

    bool operator==(const Color32&) const = default;
};

}  // namespace zubo::math3d
