/*
 * Places the children of a container one after another, in a column or in a row. Both managers
 * keep a running edge that starts at the top or left of the area and moves past each placed child,
 * so the order of the children list decides the result. linearChild filters the children and
 * gathers the measures both managers use; a child it refuses takes up no space.
 */
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/ui/layout_managers.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

namespace {

using Gravity = LinearLayoutParameter::LinearGravity;

// A child the linear managers place: a widget with a linear parameter, its anchor and its scaled
// extents.
struct LinearChild {
    Widget* widget = nullptr;
    LinearLayoutParameter* parameter = nullptr;
    Vec2 anchor;
    float width = 0.0f;
    float height = 0.0f;
};

// False for a child the linear managers leave alone.
bool linearChild(Node* child, LinearChild* out) {
    auto* widget = dynamic_cast<Widget*>(child);
    auto* parameter = widget != nullptr ? dynamic_cast<LinearLayoutParameter*>(widget->getLayoutParameter()) : nullptr;
    if (parameter == nullptr) {
        return false;
    }
    // The extents include the scale: a widget 50 wide at scale 2 takes up 100.
    const Size size = widget->getContentSize();
    *out = {widget, parameter, widget->getAnchorPoint(), size.width * widget->getScaleX(),
            size.height * widget->getScaleY()};
    return true;
}

}  // namespace

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create() {
    return autoreleasedIfInitialised(new (std::nothrow) LinearVerticalLayoutManager(),
                                     [](LinearVerticalLayoutManager*) { return true; });
}

void LinearVerticalLayoutManager::doLayout(LayoutProtocol* layout) {
    const Size area = layout->getLayoutAreaSize();
    // Upper limit for the next child; y grows upwards, so it falls. In an area 100 high, a child
    // 20 high with anchor 0.5 and margins of 5 goes to 100 - 10 - 5 = 85, and the next one starts
    // from 85 - 10 - 5 = 70.
    float top = area.height;
    for (Node* child : layout->getLayoutChildren()) {
        LinearChild placed;
        if (!linearChild(child, &placed)) {
            continue;
        }
        const auto& [widget, parameter, anchor, width, height] = placed;
        // Left is the default, so gravities without a meaning in a column, such as TOP, end up
        // here too.
        float x = anchor.x * width;
        const float y = top - (1.0f - anchor.y) * height;
        if (parameter->getGravity() == Gravity::RIGHT) {
            x = area.width - (1.0f - anchor.x) * width;
        } else if (parameter->getGravity() == Gravity::CENTER_HORIZONTAL) {
            x = area.width * 0.5f - (0.5f - anchor.x) * width;
        }
        const Margin margin = parameter->getMargin();
        widget->setPosition(Vec2(x + margin.left, y - margin.top));
        top = widget->getPosition().y - anchor.y * height - margin.bottom;
    }
}

LinearHorizontalLayoutManager* LinearHorizontalLayoutManager::create() {
    return autoreleasedIfInitialised(new (std::nothrow) LinearHorizontalLayoutManager(),
                                     [](LinearHorizontalLayoutManager*) { return true; });
}

void LinearHorizontalLayoutManager::doLayout(LayoutProtocol* layout) {
    const Size area = layout->getLayoutAreaSize();
    // Left limit for the next child. A child 40 wide with anchor 0.5 and side margins of 10 goes
    // to 20 + 10 = 30 and moves the limit to 30 + 20 + 10 = 60.
    float left = 0.0f;
    for (Node* child : layout->getLayoutChildren()) {
        LinearChild placed;
        if (!linearChild(child, &placed)) {
            continue;
        }
        const auto& [widget, parameter, anchor, width, height] = placed;
        const float x = anchor.x * width + left;
        float y = area.height - (1.0f - anchor.y) * height;
        if (parameter->getGravity() == Gravity::BOTTOM) {
            y = anchor.y * height;
        } else if (parameter->getGravity() == Gravity::CENTER_VERTICAL) {
            y = area.height * 0.5f - (0.5f - anchor.y) * height;
        }
        const Margin margin = parameter->getMargin();
        widget->setPosition(Vec2(x + margin.left, y - margin.top));
        left = widget->getPosition().x + (1.0f - anchor.x) * width + margin.right;
    }
}

}  // namespace mirel2d::ui
