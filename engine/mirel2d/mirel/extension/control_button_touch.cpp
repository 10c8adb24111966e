/*
 * Turns touches into state changes and control events. An accepted press sets pushed, moves
 * compare the finger's place with the highlight to choose a drag event, and a release or cancel
 * clears both before it reports.
 */
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/extension/control_button.h"

// The button's states and the events a press, a drag and a release send.
namespace mirel2d::extension {

void ControlButton::setEnabled(bool value) {
    Control::setEnabled(value);
    needsLayout();
}

void ControlButton::setSelected(bool value) {
    Control::setSelected(value);
    needsLayout();
}

void ControlButton::setHighlighted(bool value) {
    // The state comes first because the base call below already lays out by it.
    setState(value ? State::HIGH_LIGHTED : State::NORMAL);
    Control::setHighlighted(value);
    // Without this an unfinished zoom would go on changing the scale against the new one.
    stopActionByTag(kZoomActionTag);
    needsLayout();
    if (zoomOnTouchDown) {
        const float scale = isHighlighted() && isEnabled() && !isSelected() ? scaleRatio : 1.0f;
        Action* zoom = ScaleTo::create(kZoomDuration, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) {
        return false;
    }
    pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
    // A button disabled or selected in mid-press loses its highlight and sends no drag events.
    if (!isEnabled() || !pushed || isSelected()) {
        if (isHighlighted()) {
            setHighlighted(false);
        }
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight remembers whether the finger was last inside: leaving sends DRAG_EXIT once,
    // then DRAG_OUTSIDE until a return sends DRAG_ENTER.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(DRAG_EXIT);
    } else {
        sendActionsForControlEvents(DRAG_OUTSIDE);
    }
}

void ControlButton::onTouchEnded(Touch* touch, Event*) {
    pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? TOUCH_UP_INSIDE : TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch*, Event*) {
    pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(TOUCH_CANCEL);
}

}  // namespace mirel2d::extension
