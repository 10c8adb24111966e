#include "engine/mirel2d/mirel/ui/helper.h"

namespace mirel2d::ui {

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    Rect restricted = capInsets;
    if (textureSize.width < capInsets.size.width) {
        restricted.origin.x = 0.0f;
        restricted.size.width = 0.0f;
    }
    if (textureSize.height < capInsets.size.height) {
        restricted.origin.y = 0.0f;
        restricted.size.height = 0.0f;
    }
    return restricted;
}

}  // namespace mirel2d::ui
