/*
 * Holds plain values and derives two from them: weights from 550 up count as bold, and the pixel
 * size follows the horizontal screen scale alone.
 */
#pragma once

#include <cstdint>
#include <string>

namespace zubo::render {

// What shapes a font's glyphs; its rasterizer reads them.
struct FontSettings {
    std::string fontFile;
    std::string family;
    bool scaleWithScreen = false;
    float designWidth = 640.0f;
    float designHeight = 480.0f;
    float screenScaleX = 1.0f;
    float screenScaleY = 1.0f;
    float size = 0.0f;
    bool smoothing = false;
    bool italic = false;
    int32_t weight = 400;

    static constexpr int32_t kBoldWeight = 550;
    bool IsBold() const { return weight >= kBoldWeight; }
    // Size 12 with screenScaleX 1.5 gives 18, or 12 when scaleWithScreen is off.
    float PixelSize() const { return size * (scaleWithScreen ? screenScaleX : 1.0f); }
};

}  // namespace zubo::render
