#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/ui/layout_managers.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

namespace {

using Gravity = LinearLayoutParameter::LinearGravity;

// The widget and its linear parameter, or null for a child the linear managers leave alone.
Widget* linearChild(Node* child, LinearLayoutParameter** parameter) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (widget == nullptr) {
        return nullptr;
    }
    *parameter = dynamic_cast<LinearLayoutParameter*>(widget->getLayoutParameter());
    return *parameter != nullptr ? widget : nullptr;
}

}  // namespace

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create() {
    return autoreleasedIfInitialised(new (std::nothrow) LinearVerticalLayoutManager(),
                                     [](LinearVerticalLayoutManager*) { return true; });
}

void LinearVerticalLayoutManager::doLayout(LayoutProtocol* layout) {
    const Size area = layout->getLayoutAreaSize();
    float top = area.height;
    for (Node* child : layout->getLayoutChildren()) {
        LinearLayoutParameter* parameter = nullptr;
        Widget* widget = linearChild(child, &parameter);
        if (widget == nullptr) {
            continue;
        }
        const Vec2 anchor = widget->getAnchorPoint();
        const Size size = widget->getContentSize();
        const float width = size.width * widget->getScaleX();
        const float height = size.height * widget->getScaleY();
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
    float left = 0.0f;
    for (Node* child : layout->getLayoutChildren()) {
        LinearLayoutParameter* parameter = nullptr;
        Widget* widget = linearChild(child, &parameter);
        if (widget == nullptr) {
            continue;
        }
        const Vec2 anchor = widget->getAnchorPoint();
        const Size size = widget->getContentSize();
        const float width = size.width * widget->getScaleX();
        const float height = size.height * widget->getScaleY();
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
