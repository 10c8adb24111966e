#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {

// How a text drawn with a system font looks.
struct FontDefinition {
    struct Shadow {
        bool shadowEnabled = false;
        Size shadowOffset;
        float shadowBlur = 0.0f;
        float shadowOpacity = 0.0f;
    };
    struct Stroke {
        bool strokeEnabled = false;
        Color3B strokeColor = Color3B(0, 0, 0);
        uint8_t strokeAlpha = 255;
        float strokeSize = 0.0f;
    };

    std::string fontName;
    int32_t fontSize = 0;
    // 0 left, 1 centre, 2 right.
    int32_t alignment = 1;
    // 0 top, 1 centre, 2 bottom.
    int32_t vertAlignment = 0;
    // Zero: as large as the text.
    Size dimensions;
    Color3B fontFillColor = Color3B(255, 255, 255);
    uint8_t fontAlpha = 255;
    Shadow shadow;
    Stroke stroke;
};

}  // namespace mirel2d
