#pragma once

#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d::ui {

// Functions the widgets share.
class Helper {
public:
    // The insets with x and width dropped when the width passes the texture's, and y and height
    // when the height does.
    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);
};

}  // namespace mirel2d::ui
