#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/ui/layout_parameter.h"
#include "engine/mirel2d/mirel/ui/layout_protocol.h"

namespace mirel2d::ui {

class Widget;

// A column from the top down: each widget child with a linear parameter below the previous one,
// left, right or centred by its gravity.
class LinearVerticalLayoutManager : public LayoutManager {
public:
    static LinearVerticalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;
};

// A row from the left: each widget child with a linear parameter after the previous one, at the
// top, bottom or centred by its gravity.
class LinearHorizontalLayoutManager : public LayoutManager {
public:
    static LinearHorizontalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;
};

// Places widget children against the parent's edges or against named siblings. A child placed
// against a sibling waits for that sibling; there are as many passes as children, so a chain
// resolves in any order and a widget whose sibling is never placed keeps its position.
class RelativeLayoutManager : public LayoutManager {
public:
    static RelativeLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;

private:
    // The parameter of the sibling the current widget is placed against, or null.
    RelativeLayoutParameter* findRelativeWidget(const RelativeLayoutParameter* parameter);
    // Fills the final position; false while the sibling it depends on is not placed.
    bool computeFinalPosition(const Size& area, const RelativeLayoutParameter* parameter);
    void applyMargin(const RelativeLayoutParameter* parameter);

    int32_t unlayoutChildCount = 0;
    Vector<Widget*> widgetChildren;
    Widget* widget = nullptr;
    Widget* relativeWidget = nullptr;
    float finalPositionX = 0.0f;
    float finalPositionY = 0.0f;
    RelativeLayoutParameter* relativeWidgetLP = nullptr;
};

}  // namespace mirel2d::ui
