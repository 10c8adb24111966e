#pragma once

#include <algorithm>
#include <cstdint>

namespace zubo {

// A colour of four float channels, packed as 0xAARRGGBB with each channel clamped to 0..1.
struct ColorF {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr ColorF() = default;
    constexpr ColorF(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    // Each byte of 0xAARRGGBB over 255.
    explicit constexpr ColorF(uint32_t argb)
        : r(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
          g(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
          b(static_cast<float>(argb & 0xFF) / 255.0f),
          a(static_cast<float>(argb >> 24) / 255.0f) {}

    uint32_t Pack() const { return (Byte(a) << 24) | (Byte(r) << 16) | (Byte(g) << 8) | Byte(b); }

    bool operator==(const ColorF&) const = default;

private:
    static uint32_t Byte(float channel) {
        // A NaN channel packs as 0.
        const float clamped = channel > 0.0f ? std::min(channel, 1.0f) : 0.0f;
        return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
    }
};

}  // namespace zubo
