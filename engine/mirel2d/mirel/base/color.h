/*
 * Plain colour values in three layouts: bytes without alpha, bytes with alpha, and floats with
 * alpha. Conversions between them are explicit, so a change of layout or loss of precision shows
 * at the call.
 */
#pragma once

#include <cstdint>

namespace mirel2d {

// Named ahead because the byte colour's converting constructor takes the float colour, which is
// defined further down.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r, uint8_t g, uint8_t b) : r(r), g(g), b(b) {}
    bool operator==(const Color3B& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const Color3B& other) const { return !(*this == other); }

    // Only declared here, since the struct is still incomplete at this point; the values are
    // defined in color.cpp.
    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    // A default colour is therefore fully transparent, unlike BLACK, whose alpha is 255.
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Opaque.
    explicit constexpr Color4B(const Color3B& color) : r(color.r), g(color.g), b(color.b), a(255) {}
    // Each component times 255, cut toward zero (0.999 gives 254); past 0 to 1 the low byte of the
    // processor's cut.
    explicit Color4B(const Color4F& color);
    bool operator==(const Color4B& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color4B& other) const { return !(*this == other); }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Components nominally 0 to 1.
struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    // Exact float comparison: nearly equal colours differ, and a NaN component makes a colour
    // unequal even to itself.
    bool operator==(const Color4F& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color4F& other) const { return !(*this == other); }

    static const Color4F WHITE;
    static const Color4F BLACK;
};

}  // namespace mirel2d
