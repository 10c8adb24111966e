/*
 * Turns touches into scrolling along two paths. Touches on the view itself come through the
 * onTouch handlers; touches on a child widget come through interceptTouchEvent. Both end in the
 * same press, move and release helpers, and the intercepting flag keeps one gesture from running
 * them twice. The helpers bracket a gesture with beginRecordSlidAction and endRecordSlidAction, so
 * each press needs its release.
 */
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"

// Drags of the view itself and of the child widgets inside it: a child keeps its press until the
// finger has gone further than the cancel offset, then the view takes the drag.
namespace mirel2d::ui {

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    const bool taken = Layout::onTouchBegan(touch, event);
    if (!intercepting && isTouchHit()) {
        handleTouchPress();
    }
    return taken;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!intercepting) {
        handleTouchMove(touch);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (!intercepting) {
        handleTouchRelease();
    }
    // Cleared after the check above, so a gesture already released through a child isn't released
    // again here, and the next one starts fresh.
    intercepting = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    if (!intercepting) {
        handleTouchRelease();
    }
    intercepting = false;
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    const Vec2 location = touch->getLocation();
    switch (event) {
        case TouchEventType::BEGAN:
            intercepting = true;
            setTouchBeganPosition(location);
            handleTouchPress();
            break;
        case TouchEventType::MOVED: {
            const float distance = sender->getTouchBeganPosition().distance(location);
            setTouchMovePosition(location);
            // Straight-line distance from the child's press point, tested anew at each move; up to
            // the offset the view stays still and the child keeps its highlight.
            if (distance > childFocusCancelOffset) {
                sender->setHighlighted(false);
                handleTouchMove(touch);
            }
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            setTouchEndPosition(location);
            handleTouchRelease();
            // For a child that doesn't swallow touches the flag stays set, so that the view's own
            // end handler skips its release and then clears it.
            if (sender->isSwallowTouches()) {
                intercepting = false;
            }
            break;
    }
}

void ScrollView::handleTouchPress() {
    beginRecordSlidAction();
    pressed = true;
    dragAccumulator = Vec2();
}

void ScrollView::handleTouchMove(Touch* touch) {
    // Both points go through the view's own space, so the step is in its units: under a scale of
    // 2, a finger step of 10 scrolls by 5.
    const Vec2 current = convertToNodeSpace(touch->getLocation());
    const Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    const Vec2 delta(current.x - previous.x, current.y - previous.y);
    dragAccumulator = Vec2(dragAccumulator.x + delta.x, dragAccumulator.y + delta.y);
    switch (direction) {
        case Direction::VERTICAL:
            scrollInnerBy(0.0f, delta.y);
            break;
        case Direction::HORIZONTAL:
            scrollInnerBy(delta.x, 0.0f);
            break;
        case Direction::BOTH:
            scrollInnerBy(delta.x, delta.y);
            break;
        case Direction::NONE:
            break;
    }
}

void ScrollView::handleTouchRelease() {
    endRecordSlidAction();
    pressed = false;
    dragAccumulator = Vec2();
}

}  // namespace mirel2d::ui
