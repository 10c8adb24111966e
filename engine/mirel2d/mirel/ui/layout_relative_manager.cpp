/*
 * Places widgets against the edges of their container or against named siblings. doLayout collects
 * the children that carry a relative parameter and goes over them repeatedly; for each one not yet
 * placed, computeFinalPosition works out a position and applyMargin shifts it. These steps pass
 * their results through member fields, so widget must be set before computeFinalPosition, and
 * applyMargin must follow it. The put flag in each parameter records which widgets are settled and
 * can serve as a reference.
 */
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/ui/layout_managers.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

namespace {

using Align = RelativeLayoutParameter::RelativeAlign;

// Null when the widget has no parameter or one of another type. Widgets in widgetChildren have
// passed this test, which is why later calls use the result unchecked.
RelativeLayoutParameter* relativeParameterOf(const Widget* widget) {
    return dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter());
}

}  // namespace

RelativeLayoutManager* RelativeLayoutManager::create() {
    return autoreleasedIfInitialised(new (std::nothrow) RelativeLayoutManager(),
                                     [](RelativeLayoutManager*) { return true; });
}

void RelativeLayoutManager::doLayout(LayoutProtocol* layout) {
    // A widget child without a relative parameter has nothing to be placed by: it keeps its position.
    for (Node* child : layout->getLayoutChildren()) {
        auto* candidate = dynamic_cast<Widget*>(child);
        if (candidate == nullptr) {
            continue;
        }
        if (RelativeLayoutParameter* parameter = relativeParameterOf(candidate)) {
            // The flag still holds the result of the previous layout. Left set, it would make the
            // loop below skip this widget, and its dependants would be placed against an outdated
            // position.
            parameter->setPut(false);
            widgetChildren.pushBack(candidate);
        }
    }
    unlayoutChildCount = static_cast<int32_t>(widgetChildren.size());
    const Size area = layout->getLayoutAreaSize();
    // Say A depends on B, B on C, and C on the parent, listed in that order: the first pass places
    // C, the second B and the third A. In the opposite order one pass is enough, since a placed
    // widget counts at once. The count falls with every pass whether or not anything was placed,
    // so two widgets that refer to each other cannot keep the loop running.
    while (unlayoutChildCount > 0) {
        for (Widget* child : widgetChildren) {
            RelativeLayoutParameter* parameter = relativeParameterOf(child);
            if (parameter->isPut()) {
                continue;
            }
            widget = child;
            if (computeFinalPosition(area, parameter)) {
                applyMargin(parameter);
                widget->setPosition(Vec2(finalPositionX, finalPositionY));
                parameter->setPut(true);
            }
        }
        --unlayoutChildCount;
    }
    // The list is filled by appending, so it must be empty before the next call; otherwise
    // children of this container would be laid out again with the next.
    widgetChildren.clear();
    widget = nullptr;
    relativeWidget = nullptr;
    relativeWidgetLP = nullptr;
}

// Sets relativeWidget and relativeWidgetLP together, both null when nothing matches. Only children
// collected by doLayout are searched, and with duplicate names the first in child order wins. A
// widget that names itself finds itself, is never put, and so keeps its position.
RelativeLayoutParameter* RelativeLayoutManager::findRelativeWidget(const RelativeLayoutParameter* parameter) {
    relativeWidget = nullptr;
    relativeWidgetLP = nullptr;
    const std::string& name = parameter->getRelativeToWidgetName();
    if (name.empty()) {
        return nullptr;
    }
    for (Widget* sibling : widgetChildren) {
        RelativeLayoutParameter* siblingParameter = relativeParameterOf(sibling);
        if (siblingParameter->getRelativeName() == name) {
            relativeWidget = sibling;
            relativeWidgetLP = siblingParameter;
            break;
        }
    }
    return relativeWidgetLP;
}

// Works on the widget field and leaves the position of its anchor point, before margins, in
// finalPositionX and finalPositionY. The first switch settles what depends on the area alone;
// alignments against a sibling fall through to the second part.
bool RelativeLayoutManager::computeFinalPosition(const Size& area, const RelativeLayoutParameter* parameter) {
    const Vec2 anchor = widget->getAnchorPoint();
    const Size size = widget->getContentSize();
    const float sx = widget->getScaleX();
    const float sy = widget->getScaleY();
    const float ax = anchor.x;
    const float ay = anchor.y;
    const float w = size.width;
    const float h = size.height;
    const float W = area.width;
    const float H = area.height;
    finalPositionX = 0.0f;
    finalPositionY = 0.0f;
    const auto align = parameter->getAlign();
    switch (align) {
        case Align::NONE:
        case Align::PARENT_TOP_LEFT:
            finalPositionX = ax * w * sx;
            // With an area 100 high and a widget 20 high at scale 2 and anchor 0.5, this gives 100
            // - 0.5 * 20 * 2 = 80, which puts the upper edge exactly at 100.
            finalPositionY = H - (1.0f - ay) * h * sy;
            return true;
        case Align::PARENT_TOP_CENTER_HORIZONTAL:
            finalPositionX = W * 0.5f - (0.5f - ax * sx) * w;
            finalPositionY = H - (1.0f - ay) * h * sy;
            return true;
        case Align::PARENT_TOP_RIGHT:
            finalPositionX = W - (1.0f - ax) * w;
            finalPositionY = H - (1.0f - ay) * h;
            return true;
        case Align::PARENT_LEFT_CENTER_VERTICAL:
            finalPositionX = ax * w * sx;
            finalPositionY = H * 0.5f - (0.5f - ay) * h * sy;
            return true;
        case Align::CENTER_IN_PARENT:
            finalPositionX = W * 0.5f - (0.5f - ax) * w * sx;
            finalPositionY = H * 0.5f - (0.5f - ay) * h * sy;
            return true;
        case Align::PARENT_RIGHT_CENTER_VERTICAL:
            finalPositionX = W - (1.0f - ax) * w * sx;
            finalPositionY = H * 0.5f - (0.5f - ay) * h * sy;
            return true;
        case Align::PARENT_LEFT_BOTTOM:
            finalPositionX = ax * w * sx;
            finalPositionY = ay * h;
            return true;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL:
            finalPositionX = W * 0.5f - (0.5f - ax) * w * sx;
            finalPositionY = ay * h * sy;
            return true;
        case Align::PARENT_RIGHT_BOTTOM:
            finalPositionX = W - (1.0f - ax) * w * sx;
            finalPositionY = ay * h * sy;
            return true;
        default:
            break;
    }
    // An empty name or one that no sibling bears counts as settled at 0, 0, so the widget is
    // placed there plus its margin and is not tried again.
    if (findRelativeWidget(parameter) == nullptr) {
        return true;
    }
    // The sibling's boundaries are not final yet. doLayout ignores the position on false and tries
    // again in the next pass.
    if (!relativeWidgetLP->isPut()) {
        return false;
    }
    const float rl = relativeWidget->getLeftBoundary();
    const float rr = relativeWidget->getRightBoundary();
    const float rb = relativeWidget->getBottomBoundary();
    const float rt = relativeWidget->getTopBoundary();
    const Size rs = relativeWidget->getContentSize();
    // Candidates for each axis, from which the switch below picks one pair. The horizontal ones
    // line up with the sibling or lie beside it, and so do the vertical ones. For a sibling with
    // its top at 60 and bottom at 40, a widget 20 high with anchor 0.5 and scale 1 gets above =
    // 70, covering 60 to 80, and below = 30, covering 20 to 40.
    const float left = rl + ax * w * sx;
    const float centreX = rl + rs.width * 0.5f - (0.5f - ax) * w * sx;
    const float right = rr - (1.0f - ax) * w * sx;
    const float leftOf = rl - (1.0f - ax) * w * sx;
    const float rightOf = rr + ax * w * sx;
    const float above = rt + ay * h * sy;
    const float top = rt - (1.0f - ay) * h * sy;
    const float centreY = rb + rs.height * 0.5f - (0.5f - ay) * h * sy;
    const float bottom = rb + ay * h * sy;
    const float below = rb - (1.0f - ay) * h * sy;
    switch (align) {
        case Align::LOCATION_ABOVE_LEFTALIGN:
            finalPositionX = left, finalPositionY = above;
            break;
        case Align::LOCATION_ABOVE_CENTER:
            finalPositionX = centreX, finalPositionY = above;
            break;
        case Align::LOCATION_ABOVE_RIGHTALIGN:
            finalPositionX = right, finalPositionY = above;
            break;
        case Align::LOCATION_LEFT_OF_TOPALIGN:
            finalPositionX = leftOf, finalPositionY = top;
            break;
        case Align::LOCATION_LEFT_OF_CENTER:
            finalPositionX = leftOf, finalPositionY = centreY;
            break;
        case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
            finalPositionX = leftOf, finalPositionY = bottom;
            break;
        case Align::LOCATION_RIGHT_OF_TOPALIGN:
            finalPositionX = rightOf, finalPositionY = top;
            break;
        case Align::LOCATION_RIGHT_OF_CENTER:
            finalPositionX = rightOf, finalPositionY = centreY;
            break;
        case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
            finalPositionX = rightOf, finalPositionY = bottom;
            break;
        case Align::LOCATION_BELOW_LEFTALIGN:
            finalPositionX = left, finalPositionY = below;
            break;
        case Align::LOCATION_BELOW_CENTER:
            finalPositionX = centreX, finalPositionY = below;
            break;
        case Align::LOCATION_BELOW_RIGHTALIGN:
            finalPositionX = right, finalPositionY = below;
            break;
        default:
            break;
    }
    return true;
}

// Moves the position away from the edge or sibling the widget is aligned to, using only the
// margins on those sides. A widget above a sibling with a bottom margin of 5 goes from y = 70 to
// 75. On a centred axis nothing is added, so CENTER_IN_PARENT ignores margins altogether. The
// sibling's own margin is not taken into account.
void RelativeLayoutManager::applyMargin(const RelativeLayoutParameter* parameter) {
    const Margin m = parameter->getMargin();
    float dx = 0.0f;
    float dy = 0.0f;
    switch (parameter->getAlign()) {
        case Align::NONE:
        case Align::PARENT_TOP_LEFT:
        case Align::LOCATION_RIGHT_OF_TOPALIGN:
        case Align::LOCATION_BELOW_LEFTALIGN:
            dx = m.left, dy = -m.top;
            break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL:
        case Align::LOCATION_BELOW_CENTER:
            dy = -m.top;
            break;
        case Align::PARENT_TOP_RIGHT:
        case Align::LOCATION_LEFT_OF_TOPALIGN:
        case Align::LOCATION_BELOW_RIGHTALIGN:
            dx = -m.right, dy = -m.top;
            break;
        case Align::PARENT_LEFT_CENTER_VERTICAL:
        case Align::LOCATION_RIGHT_OF_CENTER:
            dx = m.left;
            break;
        case Align::CENTER_IN_PARENT:
            break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL:
        case Align::LOCATION_LEFT_OF_CENTER:
            dx = -m.right;
            break;
        case Align::PARENT_LEFT_BOTTOM:
        case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
        case Align::LOCATION_ABOVE_LEFTALIGN:
            dx = m.left, dy = m.bottom;
            break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL:
        case Align::LOCATION_ABOVE_CENTER:
            dy = m.bottom;
            break;
        case Align::PARENT_RIGHT_BOTTOM:
        case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
        case Align::LOCATION_ABOVE_RIGHTALIGN:
            dx = -m.right, dy = m.bottom;
            break;
    }
    // Added to the computed position, so this may run only once for each successful
    // computeFinalPosition.
    finalPositionX += dx;
    finalPositionY += dy;
}

}  // namespace mirel2d::ui
