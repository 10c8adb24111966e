/*
 * Turns raw touches into highlights and callbacks. onTouchBegan decides whether the widget claims
 * the touch and saves the earlier highlight; the later handlers update the highlight, pass the
 * event up the parent widgets and then call the user's callbacks through deliverTouchEvent. The
 * highlighted flag carries the state between them, and its value at release picks ENDED or
 * CANCELED.
 */
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/widget.h"

// The press state machine: a touch claimed inside the widget (and inside every clipping layout
// around it) highlights it while it stays inside, and its release is a click only when the widget
// is highlighted then.
namespace mirel2d::ui {

bool Widget::hitTest(const Vec2& point) {
    // Tested in the widget's own space, so its position, scale and rotation are taken into
    // account.
    const Vec2 local = convertToNodeSpace(point);
    return Rect(0.0f, 0.0f, getContentSize().width, getContentSize().height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& point) {
    affectedByClipping = false;
    Layout* clippingParent = nullptr;
    for (Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        auto* layout = dynamic_cast<Layout*>(ancestor);
        if (layout != nullptr && layout->isClippingEnabled()) {
            clippingParent = layout;
            break;
        }
    }
    if (clippingParent == nullptr) {
        return true;
    }
    affectedByClipping = true;
    // Only the nearest clipping layout is looked up here; it then asks its own nearest one. With
    // layout B clipping inside layout A, the point must be in B and then in A.
    return clippingParent->hitTest(point) && clippingParent->isClippingParentContainsPoint(point);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    hit = false;
    if (isVisible() && isEnabled() && isReallyEnabled() && isAncestorsVisible(this)) {
        // Recorded before the hit test, so a missed touch also overwrites the began position and
        // the id.
        touchBeganPosition = touch->getLocation();
        touchId = touch->getId();
        hit = hitTest(touchBeganPosition) && isClippingParentContainsPoint(touchBeganPosition);
    }
    if (!hit) {
        return false;
    }
    // Saved before the next line overwrites it, so that the end of the press can restore it.
    highlightBeforeTouch = highlighted;
    setHighlighted(true);
    if (propagateTouchEvents) {
        propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMovePosition = touch->getLocation();
    touchId = touch->getId();
    // A widget that was highlighted before the press stays so anywhere; another one loses the
    // highlight outside and regains it on coming back.
    setHighlighted(highlightBeforeTouch || hitTest(touchMovePosition));
    if (propagateTouchEvents) {
        propagateTouchEvent(TouchEventType::MOVED, this, touch);
    }
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    touchEndPosition = touch->getLocation();
    touchId = touch->getId();
    if (propagateTouchEvents) {
        propagateTouchEvent(TouchEventType::ENDED, this, touch);
    }
    // Read after the ancestors have been told, so one that clears the highlight while intercepting
    // turns the release into a cancel, and before the next line resets the flag. No new hit test
    // is made.
    const bool clicked = highlighted;
    setHighlighted(highlightBeforeTouch);
    if (clicked) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch*, Event*) {
    // The ancestors aren't told of a cancel, and the recorded positions keep their last values.
    setHighlighted(highlightBeforeTouch);
    cancelUpEvent();
}

void Widget::deliverTouchEvent(TouchEventType type, bool click) {
    // A callback may remove the widget from its parent, which could destroy it; this hold keeps it
    // alive for the click callback after it.
    retain();
    if (touchEventCallback) {
        touchEventCallback(this, type);
    }
    if (click && clickCallback) {
        clickCallback(this);
    }
    // May be the last reference, so nothing here may touch the widget afterwards.
    release();
}

void Widget::pushDownEvent() { deliverTouchEvent(TouchEventType::BEGAN, false); }

void Widget::moveEvent() { deliverTouchEvent(TouchEventType::MOVED, false); }

void Widget::releaseUpEvent() { deliverTouchEvent(TouchEventType::ENDED, true); }

void Widget::cancelUpEvent() { deliverTouchEvent(TouchEventType::CANCELED, false); }

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parentWidget = getParentWidget()) {
        parentWidget->interceptTouchEvent(event, sender, touch);
    }
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    Node* parentNode = getParent();
    // Climbs one widget at a time with the sender unchanged. Where the chain of widgets ends, a
    // plain parent node gets the event only if it has asked for such events through its flag.
    if (auto* parentWidget = dynamic_cast<Widget*>(parentNode)) {
        parentWidget->interceptTouchEvent(event, sender, touch);
    } else if (parentNode != nullptr && parentNode->getProcessTransitionEventFlag()) {
        parentNode->interceptTouchEventByNode(static_cast<int32_t>(event), sender, touch);
    }
}

}  // namespace mirel2d::ui
