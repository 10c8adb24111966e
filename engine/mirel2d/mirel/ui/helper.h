#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {
class Label;
}  // namespace mirel2d

namespace mirel2d::ui {

class Scale9Sprite;

// Functions the widgets share.
class Helper {
public:
    // The insets with x and width dropped when the width passes the texture's, and y and height
    // when the height does.
    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);
    // Whether the nine-slice sprite shows a texture (it has none before a load or after an unload).
    static bool showsTexture(const Scale9Sprite* renderer);
    // The label's TrueType configuration with another font file and size, its effects kept.
    static void setTrueTypeFont(Label* label, const std::string& fontFile, int32_t size);
};

}  // namespace mirel2d::ui
