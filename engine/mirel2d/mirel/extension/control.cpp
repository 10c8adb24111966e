/*
 * Keeps the flags of a touch control and hands its events to registered targets. Adding a target
 * stores one Invocation per event bit in dispatchTable, and sendActionsForControlEvents walks a
 * mask bit by bit and invokes the list of each set bit. The touch callbacks do nothing here, so a
 * derived control overrides them, changes the flags and sends the events itself. Each flag setter
 * ends in needsLayout, the hook through which a derived control updates its look.
 */
#include "engine/mirel2d/mirel/extension/control.h"

#include <new>
#include <vector>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

namespace mirel2d::extension {

Control::Control() = default;

Control::~Control() { dispatchTable.clear(); }

Control* Control::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Control(), [](Control* control) { return control->init(); });
}

// The setters called here are virtual, so a derived control's versions run before its own init has
// gone on and must cope with members that are not set up yet.
bool Control::init() {
    if (!Layer::init()) {
        return false;
    }
    state = State::NORMAL;
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(createOneByOneTouchListener(true), this);
    return true;
}

void Control::setOpacityModifyRGB(bool value) {
    opacityModifyRGB = value;
    for (Node* child : getChildren()) {
        child->setOpacityModifyRGB(value);
    }
}

bool Control::onTouchBegan(Touch*, Event*) { return false; }
void Control::onTouchMoved(Touch*, Event*) {}
void Control::onTouchEnded(Touch*, Event*) {}
void Control::onTouchCancelled(Touch*, Event*) {}

// Enabling puts the state back to NORMAL whatever the highlighted and selected flags say; those
// two keep their values.
void Control::setEnabled(bool value) {
    enabled = value;
    state = enabled ? State::NORMAL : State::DISABLED;
    needsLayout();
}

void Control::setSelected(bool value) {
    selected = value;
    needsLayout();
}

void Control::setHighlighted(bool value) {
    highlighted = value;
    needsLayout();
}

// A handler may drop the last outside reference to this control, so the retain keeps it alive
// until the loop is done. For the mask 33, TOUCH_DOWN with TOUCH_UP_INSIDE, the loop serves bit 1
// and then bit 32.
void Control::sendActionsForControlEvents(uint32_t events) {
    retain();
    for (int index = 0; index < kEventBits; ++index) {
        const uint32_t bit = 1u << index;
        if ((events & bit) == 0) {
            continue;
        }
        // A handler changing this bit's targets changes them for the next dispatch only.
        const InvocationList invocations = dispatchListForControlEvent(bit);
        for (Invocation* invocation : invocations) {
            invocation->invoke(this);
        }
        // Controls raise script events only for a script engine of type 1; the embedded Python
        // engine is of type 3, so scripts hear controls through their registered handlers alone.
    }
    release();
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, uint32_t events) {
    for (int index = 0; index < kEventBits; ++index) {
        if ((events & (1u << index)) != 0) {
            addTargetWithActionForControlEvent(target, action, 1u << index);
        }
    }
}

// The event is the table's key and must be a single bit, since dispatch looks lists up by single
// bits. No search for an equal entry is made, so a pair added twice is invoked twice.
void Control::addTargetWithActionForControlEvent(Ref* target, Handler action, uint32_t event) {
    Invocation* invocation = Invocation::create(target, action, event);
    if (invocation != nullptr) {
        dispatchListForControlEvent(event).pushBack(invocation);
    }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, uint32_t events) {
    for (int index = 0; index < kEventBits; ++index) {
        if ((events & (1u << index)) != 0) {
            removeTargetWithActionForControlEvent(target, action, 1u << index);
        }
    }
}

// A null target or action matches anything, and two nulls empty the whole list.
void Control::removeTargetWithActionForControlEvent(Ref* target, Handler action, uint32_t event) {
    InvocationList& list = dispatchListForControlEvent(event);
    if (target == nullptr && action == nullptr) {
        list.clear();
        return;
    }
    // Matches are gathered first because erasing inside the loop would upset the walk over the
    // list.
    std::vector<Invocation*> matching;
    for (Invocation* invocation : list) {
        if ((target == nullptr || invocation->getTarget() == target) &&
            (action == nullptr || invocation->getAction() == action)) {
            matching.push_back(invocation);
        }
    }
    for (Invocation* invocation : matching) {
        list.eraseObject(invocation);
    }
}

// Creates the list on first use, so callers need no null check and even a removal can leave an
// empty entry behind.
Control::InvocationList& Control::dispatchListForControlEvent(uint32_t event) {
    std::unique_ptr<InvocationList>& list = dispatchTable[event];
    if (list == nullptr) {
        list = std::make_unique<InvocationList>();
    }
    return *list;
}

bool Control::hasVisibleParents() const { return isAncestorsVisible(this); }

Vec2 Control::getTouchLocation(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

bool Control::isTouchInside(Touch* touch) const {
    if (getParent() == nullptr) {
        return false;
    }
    const Vec2 location = getParent()->convertToNodeSpace(touch->getLocation());
    return getBoundingBox().containsPoint(location);
}

}  // namespace mirel2d::extension
