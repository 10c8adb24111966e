/*
 * Lets a few widgets stand for many entries by turning the items vector as the list is dragged.
 * The vector, the container's children, its position and curIdx must change together: curIdx is
 * stepped and the vector turned first, then recycleItem tells the listener and lays out from the
 * new order. setCurIdx jumps straight to an entry by one rotation.
 */
#include <algorithm>

#include "engine/mirel2d/mirel/ui/list_view.h"

// Scrolling, and the virtual list whose item widgets move from one end to the other as entries
// scroll into view.
namespace mirel2d::ui {

bool ListView::scrollInnerBy(float x, float y) {
    // The virtual list sends its scrolling events itself, around its moves.
    if (!totalItemMode) {
        sendScrollEvent(ScrollView::EventType::SCROLLING);
    }
    return scrollAlongDirection(x, y);
}

bool ListView::scrollVerticallyBy(float x, float y) {
    return totalItemMode ? scrollVirtualListVertically(x, y) : scrollInnerVertical(x, y);
}

void ListView::moveFirstItemToBack() {
    Widget* first = items.front();
    // Held across the erase, which might otherwise drop the last reference before the vector takes
    // the widget back. The vector must not be empty.
    first->retain();
    items.erase(size_t{0});
    items.pushBack(first);
    first->release();
}

void ListView::moveLastItemToFront() {
    Widget* last = items.back();
    last->retain();
    items.popBack();
    items.insert(0, last);
    last->release();
}

void ListView::recycleItem(Widget* item, float towardsTop) {
    Layout* container = getInnerContainer();
    item->retain();
    container->removeChild(item, false);
    // Appended in both directions; the layout below renumbers the children from items, which
    // brings an item bound for the front to its place.
    container->addChild(item);
    item->release();
    // A listener may fill the moved item with its new entry and so resize the container.
    const float before = container->getContentSize().height;
    sendScrollEvent(ScrollView::EventType::SCROLLING);
    const float grown = container->getContentSize().height - before;
    // Read after the listener ran, so it includes any new size. An item 90 high with a margin of
    // 10 and no growth moves the container by 100, offsetting the shift of the remaining items
    // inside it.
    const float step = item->getContentSize().height * item->getScaleY() + itemsMargin;
    const Vec2& position = container->getPosition();
    container->setPosition(Vec2(position.x, position.y + towardsTop * (step - grown)));
    refreshViewDirty = true;
    // Laid out at once because the caller goes on to read boundaries in the same drag step.
    doLayout();
}

bool ListView::scrollVirtualListVertically(float, float y) {
    using ScrollEvent = ScrollView::EventType;
    Layout* container = getInnerContainer();
    const float viewBottom = 0.0f;
    const float viewTop = getContentSize().height;
    int32_t shown = 0;
    for (Widget* item : items) {
        shown += item->isVisible() ? 1 : 0;
    }
    float dy = y;
    bool unobstructed = true;
    const float bottom = container->getBottomBoundary();
    if (bottom + dy >= viewBottom) {
        Widget* first = items.empty() ? nullptr : items.front();
        const float firstBottom = first != nullptr ? first->getBottomBoundary() + container->getPositionY() : -1.0f;
        // The first item may move only when it is wholly above the view and entries remain. With 5
        // shown of 20, curIdx stops at 15, since 5 + 15 >= 20.
        if (first == nullptr || firstBottom < viewTop || shown + curIdx >= totalItemNum) {
            // Cuts the drag so the edge lands exactly on the view's: with bottom at -30 and y at
            // 50, dy becomes 30.
            dy = viewBottom - bottom;
            sendScrollEvent(ScrollEvent::SCROLL_TO_BOTTOM);
            unobstructed = false;
        } else {
            ++curIdx;
            moveFirstItemToBack();
            recycleItem(first, -1.0f);
        }
    }
    // Asks for the boundary afresh, as recycling above may have moved the container.
    if (container->getTopBoundary() + dy <= viewTop) {
        Widget* last = items.empty() ? nullptr : items.back();
        const float lastTop = last != nullptr ? last->getTopBoundary() + container->getPositionY() : 0.0f;
        if (last != nullptr && lastTop + dy < viewBottom && curIdx > 0) {
            --curIdx;
            moveLastItemToFront();
            recycleItem(last, 1.0f);
        } else {
            dy = viewTop - container->getTopBoundary();
            sendScrollEvent(ScrollEvent::SCROLL_TO_TOP);
            unobstructed = false;
        }
    }
    moveInnerBy(0.0f, dy);
    sendScrollEvent(ScrollEvent::SCROLLING);
    return unobstructed;
}

void ListView::setCurIdx(int32_t idx) {
    const auto count = static_cast<int32_t>(items.size());
    int32_t target = 0;
    // When the widgets cover all entries, any idx leads to 0. Otherwise, 20 entries on 5 widgets
    // allow 0 to 15, and anything else changes nothing.
    if (totalItemNum > count) {
        if (idx < 0 || idx > totalItemNum - count) {
            return;
        }
        target = idx;
    }
    // Undoing curIdx steps of first-to-back and making target of them is one turn of the
    // difference.
    if (count > 0) {
        // The remainder keeps the sign in C++, hence the second one. With 5 items, going from 3 to
        // 1 gives (-2 + 5) % 5 = 3.
        const int32_t turn = ((target - curIdx) % count + count) % count;
        std::rotate(items.begin(), items.begin() + turn, items.end());
    }
    curIdx = target;
}

}  // namespace mirel2d::ui
