/*
 * Works out which widget gets the focus when it moves in a direction.
 * Layout::findNextFocusedWidget has two modes: with focusPassing set, or the layout itself
 * focused, it goes down into a child through handFocusToChild; otherwise it steps from the current
 * child or lets the search climb. A caller sets focusPassing just before the call and the callee
 * clears it on entry. handingFocus marks a layout whose hand-over is still running. The entry
 * child is chosen by distances between centres in world space.
 */
#include <algorithm>
#include <limits>

#include "engine/mirel2d/mirel/ui/layout.h"

// Focus among a layout's children: vertical and horizontal layouts step through their children in
// order (looping when asked); a focus entering a layout goes to the child nearest to (or farthest
// from) the widget that had it; absolute and relative layouts only pass focus on.
namespace mirel2d::ui {

namespace {

// Starting value of the searches, which extremeDistanceTo also returns for a layout with nothing
// to measure inside. The comparisons in extremeChildIndex are strict, so such a layout never
// replaces the best child found.
constexpr float kFarthest = std::numeric_limits<float>::max();

Layout* asLayout(Node* node) { return dynamic_cast<Layout*>(node); }

Widget* asFocusable(Node* node) {
    auto* widget = dynamic_cast<Widget*>(node);
    return widget != nullptr && widget->isFocusEnabled() ? widget : nullptr;
}

int32_t indexOf(const Vector<Node*>& children, const Node* node) {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children.at(i) == node) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool isKnownDirection(Widget::FocusDirection direction) {
    const auto value = static_cast<int32_t>(direction);
    return value >= 0 && value <= 3;
}

}  // namespace

Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    if (focusPassing || isFocused()) {
        Layout* parentLayout = asLayout(getParent());
        focusPassing = false;
        // A parent that is handing the focus to this layout would only hand it here again: the
        // search ends here instead of going round for ever.
        const bool parentTakesIt = parentLayout != nullptr && !parentLayout->handingFocus;
        if (passFocusToChild) {
            Widget* next = handFocusToChild(direction, current);
            // A layout as the result means that no plain widget below took the focus, so the
            // search goes on in the parent with this layout as its starting point.
            if (asLayout(next) != nullptr && parentTakesIt) {
                parentLayout->focusPassing = true;
                return parentLayout->findNextFocusedWidget(direction, this);
            }
            return next;
        }
        if (!parentTakesIt) {
            return this;
        }
        parentLayout->focusPassing = true;
        return parentLayout->findNextFocusedWidget(direction, this);
    }
    // A plain widget that does not hold the focus cannot be a starting point. A layout may be one
    // without being focused, because a nested layout passes itself as current when the search
    // leaves it.
    if (current == nullptr || (!current->isFocused() && asLayout(current) == nullptr)) {
        return current;
    }
    const bool alongRow = layoutType == Type::HORIZONTAL;
    const bool alongColumn = layoutType == Type::VERTICAL;
    if (!(alongRow || alongColumn) || !isKnownDirection(direction)) {
        return current;
    }
    const FocusDirection back = alongRow ? FocusDirection::LEFT : FocusDirection::UP;
    const FocusDirection forth = alongRow ? FocusDirection::RIGHT : FocusDirection::DOWN;
    if (direction == back) {
        return focusPreviousChild(direction, current);
    }
    if (direction == forth) {
        return focusNextChild(direction, current);
    }
    // The direction runs across this layout's axis, such as UP in a row, so no sibling of current
    // can be the answer. The focus stays put when nothing lies beyond and no ancestor loops along
    // that axis.
    if (isAtContainerEdge(this, direction) && !hasLoopingAncestor(current, direction)) {
        return current;
    }
    return Widget::findNextFocusedWidget(direction, this);
}

// Returns this layout itself when no direct child takes focus, which findNextFocusedWidget reads
// as a search to be continued higher up. Otherwise the chosen child gets the focus, or passes it
// further down if it is a layout.
Widget* Layout::handFocusToChild(FocusDirection direction, Widget* current) {
    if (!hasFocusableChild()) {
        return this;
    }
    Widget* base = getCurrentFocusedWidget();
    chooseChildSearch(direction, base);
    Widget* target = childWidgetFrom(passFocusToChildCallback(direction, base));
    if (Layout* layout = asLayout(target)) {
        layout->focusPassing = true;
        // The nested layout reads this flag on its parent to learn that it must not send the
        // search back. It has to be lowered right after the call, or later searches from the
        // children would end here too.
        handingFocus = true;
        Widget* found = layout->findNextFocusedWidget(direction, layout);
        handingFocus = false;
        return found;
    }
    dispatchFocusChange(current, target);
    return target;
}

// Picks the search so that the focus enters at the end it would reach first when travelling in the
// direction. Moving RIGHT from x = 50 to a layout whose first plain widget is at 200 takes the
// nearest child; from x = 400 the move wraps round, so the farthest child is taken. A null base
// leaves the callback as it was.
void Layout::chooseChildSearch(FocusDirection direction, Widget* base) {
    if (base == nullptr) {
        return;
    }
    const Vec2 b = worldCentreOf(base);
    const Vec2 l = worldCentreOf(firstPlainWidget());
    bool farthest = false;
    switch (direction) {
        case FocusDirection::LEFT:
            farthest = !(b.x > l.x);
            break;
        case FocusDirection::RIGHT:
            farthest = b.x > l.x;
            break;
        case FocusDirection::UP:
            farthest = !(l.y > b.y);
            break;
        case FocusDirection::DOWN:
            farthest = !(b.y > l.y);
            break;
        default:
            return;
    }
    if (farthest) {
        passFocusToChildCallback = [this](FocusDirection d, Widget* w) { return farthestChildIndex(d, w); };
    } else {
        passFocusToChildCallback = [this](FocusDirection d, Widget* w) { return nearestChildIndex(d, w); };
    }
}

int32_t Layout::nearestChildIndex(FocusDirection direction, Widget* base) {
    return extremeChildIndex(direction, base, false);
}

int32_t Layout::farthestChildIndex(FocusDirection direction, Widget* base) {
    return extremeChildIndex(direction, base, true);
}

float Layout::nearestDistanceTo(Widget* base) { return extremeDistanceTo(base, false); }

float Layout::farthestDistanceTo(Widget* base) { return extremeDistanceTo(base, true); }

// The nearest child wins by a strictly smaller distance, the farthest by a strictly greater one:
// ties keep the earlier child.
int32_t Layout::extremeChildIndex(FocusDirection direction, Widget* base, bool farthest) {
    if (base == nullptr || base == this) {
        return firstFocusableChildIndex();
    }
    if (!isKnownDirection(direction)) {
        return 0;
    }
    int32_t best = 0;
    float bestDistance = farthest ? -kFarthest : kFarthest;
    const Vec2 p = worldCentreOf(base);
    const Vector<Node*>& children = getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        Widget* child = asFocusable(children.at(i));
        if (child == nullptr) {
            continue;
        }
        Layout* layout = asLayout(child);
        const float distance =
            layout != nullptr ? layout->extremeDistanceTo(base, farthest) : (worldCentreOf(child) - p).length();
        if (farthest ? distance > bestDistance : distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// Measures through nested layouts down to their focusable widgets, so a layout competes with its
// siblings by its best inner widget and not by its own centre.
float Layout::extremeDistanceTo(Widget* base, bool farthest) {
    float extreme = farthest ? -kFarthest : kFarthest;
    const Vec2 p = worldCentreOf(base);
    for (Node* node : getChildren()) {
        float distance = 0.0f;
        if (Layout* layout = asLayout(node)) {
            distance = layout->extremeDistanceTo(base, farthest);
        } else if (Widget* widget = asFocusable(node)) {
            distance = (worldCentreOf(widget) - p).length();
        } else {
            continue;
        }
        extreme = farthest ? std::max(extreme, distance) : std::min(extreme, distance);
    }
    return extreme;
}

Vec2 Layout::worldCentreOf(Widget* widget) {
    if (widget == nullptr) {
        return Vec2();
    }
    // A layout is measured by what its children take up, not by its own content size. The null
    // case above serves chooseChildSearch, where firstPlainWidget may find nothing.
    Layout* layout = asLayout(widget);
    const Size size = layout != nullptr ? layout->accumulatedChildrenSize() : widget->getContentSize();
    return widget->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

Size Layout::accumulatedChildrenSize() {
    Size size;
    int32_t count = 0;
    for (Node* node : getChildren()) {
        if (Layout* layout = asLayout(node)) {
            const Size inner = layout->accumulatedChildrenSize();
            size.width += inner.width;
            size.height += inner.height;
        } else if (auto* widget = dynamic_cast<Widget*>(node)) {
            ++count;
            Margin margin;
            if (LayoutParameter* parameter = widget->getLayoutParameter()) {
                margin = parameter->getMargin();
            }
            size.width += widget->getContentSize().width + (margin.left + margin.right) * 0.5f;
            size.height += widget->getContentSize().height + (margin.top + margin.bottom) * 0.5f;
        }
    }
    // Without a direct widget child there is nothing to average over: the sum stands.
    if (count > 0) {
        // Both extents were summed, but children in a row share its height, so the height is
        // brought down to the average. Three 40 x 30 widgets without margins sum to 120 x 90, and
        // 90 - 90 / 3 * 2 leaves 120 x 30.
        const auto n = static_cast<float>(count);
        if (layoutType == Type::HORIZONTAL) {
            size.height -= size.height / n * (n - 1.0f);
        } else if (layoutType == Type::VERTICAL) {
            size.width -= size.width / n * (n - 1.0f);
        }
    }
    return size;
}

Widget* Layout::firstPlainWidget() {
    for (Node* node : getChildren()) {
        if (Layout* layout = asLayout(node)) {
            if (Widget* inner = layout->firstPlainWidget()) {
                return inner;
            }
        } else if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

int32_t Layout::firstFocusableChildIndex() {
    const Vector<Node*>& children = getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (asFocusable(children.at(i)) != nullptr) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

bool Layout::hasFocusableChild() {
    for (Node* node : getChildren()) {
        if (asFocusable(node) != nullptr) {
            return true;
        }
    }
    return false;
}

// Searches from index to the end, then from the start up to index, so an index out of range still
// yields a widget if there is one: with three children, 9 skips the first loop and the second
// covers 0 to 2. Focus is not tested here; that is left to the caller.
Widget* Layout::childWidgetFrom(int32_t index) {
    const Vector<Node*>& children = getChildren();
    const auto count = static_cast<int32_t>(children.size());
    for (int32_t i = std::max(index, 0); i < count; ++i) {
        if (auto* widget = dynamic_cast<Widget*>(children.at(static_cast<size_t>(i)))) {
            return widget;
        }
    }
    for (int32_t i = 0; i < std::min(index, count); ++i) {
        if (auto* widget = dynamic_cast<Widget*>(children.at(static_cast<size_t>(i)))) {
            return widget;
        }
    }
    return nullptr;
}

// A focusable target takes the focus (a layout passes it on inside); null ends the search on the
// current widget.
Widget* Layout::enterOrFocus(FocusDirection direction, Widget* current, Widget* target) {
    // Without focusPassing the layout would try to step from itself as if it were its own child.
    // handingFocus is not raised here, so a layout that finds no taker inside may continue the
    // search in its parent.
    if (Layout* layout = asLayout(target)) {
        layout->focusPassing = true;
        return layout->findNextFocusedWidget(direction, layout);
    }
    dispatchFocusChange(current, target);
    return target;
}

Widget* Layout::leaveAtEdge(FocusDirection direction, Widget* current) {
    if (isAtContainerEdge(current, direction) && !hasLoopingAncestor(this, direction)) {
        // By now current may be a child that was stepped over and never had the focus, so for a
        // plain widget the actual focus holder is returned.
        return asLayout(current) != nullptr ? current : getCurrentFocusedWidget();
    }
    return Widget::findNextFocusedWidget(direction, this);
}

Widget* Layout::focusNextChild(FocusDirection direction, Widget* current) {
    return stepThroughChildren(direction, current, true);
}

Widget* Layout::focusPreviousChild(FocusDirection direction, Widget* current) {
    return stepThroughChildren(direction, current, false);
}

// From the current child to the next (or previous) focusable one, wrapping round when looping;
// children that take no focus are stepped over.
Widget* Layout::stepThroughChildren(FocusDirection direction, Widget* current, bool forward) {
    const auto count = static_cast<int32_t>(getChildren().size());
    for (;;) {
        // With three children, stepping forward from index 2 gives 3, which is out of range and
        // wraps to 0 when looping; stepping back from 0 gives -1 and wraps to 2.
        const int32_t index = indexOf(getChildren(), current) + (forward ? 1 : -1);
        Widget* target = nullptr;
        if (index >= 0 && index < count) {
            target = childWidgetFrom(index);
        } else if (loopFocus) {
            // Without this test a looping layout whose children all refuse the focus would be
            // circled for ever.
            if (!hasFocusableChild()) {
                return asLayout(current) != nullptr ? current : getCurrentFocusedWidget();
            }
            target = childWidgetFrom(forward ? 0 : count - 1);
        } else {
            return leaveAtEdge(direction, current);
        }
        if (target == nullptr) {
            return current;
        }
        if (target->isFocusEnabled()) {
            return enterOrFocus(direction, current, target);
        }
        current = target;
    }
}

// Climbs from the widget through its parent layouts and demands the outermost place at each level
// whose axis matches the direction; levels across it pass. For the last widget of a row that is
// the second of two in a column, RIGHT and DOWN are at the edge, but UP is not, as the row is not
// the column's first child. A parent that is neither row nor column gives false.
bool Layout::isAtContainerEdge(Widget* widget, FocusDirection direction) {
    for (Widget* node = widget; node != nullptr;) {
        Layout* parent = asLayout(node->getParent());
        if (parent == nullptr) {
            return true;
        }
        const Vector<Node*>& siblings = parent->getChildren();
        const bool first = !siblings.empty() && siblings.front() == node;
        const bool last = !siblings.empty() && siblings.back() == node;
        bool passes = false;
        if (parent->layoutType == Type::HORIZONTAL) {
            passes = direction == FocusDirection::LEFT ? first : direction == FocusDirection::RIGHT ? last : true;
        } else if (parent->layoutType == Type::VERTICAL) {
            passes = direction == FocusDirection::UP ? first : direction == FocusDirection::DOWN ? last : true;
        }
        if (!passes) {
            return false;
        }
        node = parent;
    }
    return true;
}

// The widget itself is not examined, only the layouts above it. A looping layout on the other axis
// is passed over, while a looping one that is neither row nor column ends the climb with false.
bool Layout::hasLoopingAncestor(Widget* widget, FocusDirection direction) {
    for (Layout* layout = asLayout(widget->getParent()); layout != nullptr; layout = asLayout(layout->getParent())) {
        if (!layout->loopFocus) {
            continue;
        }
        const bool horizontal = direction == FocusDirection::LEFT || direction == FocusDirection::RIGHT;
        if (layout->layoutType == Type::HORIZONTAL && horizontal) {
            return true;
        }
        if (layout->layoutType == Type::VERTICAL && !horizontal) {
            return true;
        }
        if (layout->layoutType != Type::HORIZONTAL && layout->layoutType != Type::VERTICAL) {
            return false;
        }
    }
    return false;
}

}  // namespace mirel2d::ui
