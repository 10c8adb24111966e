/*
 * Wraps a vertical list round while it scrolls. A vertical move arrives in scrollVerticallyBy and
 * goes on to scrollCircularVertically, which checks the container's bottom edge and then its top
 * edge. An edge about to come into view is pushed away by bringing an item over from the far end,
 * or, if that item still shows, the move is cut short. What remains of the move goes to
 * moveInnerBy.
 */
#include "engine/mirel2d/mirel/ui/circle_list_view.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d::ui {

CircleListView* CircleListView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) CircleListView(),
                                     [](CircleListView* view) { return view->init(); });
}

Node* CircleListView::createCloneInstance() const { return create(); }

bool CircleListView::scrollInnerBy(float x, float y) { return ScrollView::scrollInnerBy(x, y); }

bool CircleListView::scrollVerticallyBy(float x, float y) { return scrollCircularVertically(x, y); }

bool CircleListView::scrollCircularVertically(float, float y) {
    using ScrollEvent = ScrollView::EventType;
    Layout* container = getInnerContainer();
    const float viewBottom = 0.0f;
    const float viewTop = getContentSize().height;
    float dy = y;
    bool unobstructed = true;
    const float bottom = container->getBottomBoundary();
    if (bottom + dy >= viewBottom) {
        Widget* first = items.empty() ? nullptr : items.front();
        // The first item goes round only once it lies wholly above the view; until then, or with
        // no items, the move stops with the container's bottom on the view's bottom.
        if (first == nullptr || first->getBottomBoundary() + container->getPositionY() < viewTop) {
            dy = viewBottom - bottom;
            sendScrollEvent(ScrollEvent::SCROLL_TO_BOTTOM);
            unobstructed = false;
        } else {
            moveFirstItemToBack();
            container->removeChild(first, true);
            container->addChild(first);
            const Vec2& position = container->getPosition();
            // The other items rise one slot, so the container drops as far to hold them still on
            // screen: height 40 and margin 10 take y from 0 to -50.
            container->setPosition(
                Vec2(position.x, position.y - first->getContentSize().height * first->getScaleY() - getItemsMargin()));
            refreshViewDirty = true;
            doLayout();
        }
    }
    // Read only now, since the step above may have moved the container.
    const float top = container->getTopBoundary();
    if (top + dy <= viewTop) {
        Widget* last = items.empty() ? nullptr : items.back();
        if (last != nullptr && last->getTopBoundary() + container->getPositionY() < viewBottom) {
            moveLastItemToFront();
            container->removeChild(last, true);
            container->addChild(last);
            const Vec2& position = container->getPosition();
            container->setPosition(
                Vec2(position.x, position.y + last->getContentSize().height * last->getScaleY() + getItemsMargin()));
            refreshViewDirty = true;
            doLayout();
        } else {
            dy = viewTop - top;
            sendScrollEvent(ScrollEvent::SCROLL_TO_TOP);
            unobstructed = false;
        }
    }
    moveInnerBy(0.0f, dy);
    return unobstructed;
}

}  // namespace mirel2d::ui
