#pragma once

#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d::ui {

// A node outside the widgets that shows its children only inside (0, 0, size) of its own space;
// widgets inside one take no touches outside it.
class ClippingView {
public:
    virtual ~ClippingView() = default;
    virtual Size getClippingViewSize() const = 0;
};

}  // namespace mirel2d::ui
