/*
 * Connects a node to touch, key and accelerometer input. Each switch creates a listener, registers
 * it with the event dispatcher at the layer's scene graph priority, and removes it when turned
 * off. The listeners call virtual handlers, so a subclass overrides a handler without dealing with
 * registration. The handlers defined here pass the event to a script when scriptType calls for it.
 * Touch mode and swallowing are read when a touch listener is created, so changing either replaces
 * a live listener.
 */
#include "engine/mirel2d/mirel/nodes/layer.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/script_event_data.h"

namespace mirel2d {

Layer* Layer::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Layer(), [](Layer* l) { return l->init(); });
}

// The anchor sits at the centre, but positioning is told to ignore it, so the layer's position is
// not offset by half its size.
Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// setContentSize is virtual, so a subclass override already runs during this call and has to cope
// with a partly initialised object.
bool Layer::init() {
    setContentSize(director->getWinSize());
    return true;
}

std::string Layer::getDescription() const { return formatText("<Layer | Tag = %d>", static_cast<int>(tag)); }

// The callbacks hold a bare pointer to this layer, so the listener must not outlive it. They go
// through the virtual handlers, and the result of onTouchBegan is handed back to the listener.
EventListenerTouchOneByOne* Layer::createOneByOneTouchListener(bool swallows) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    return listener;
}

void Layer::setTouchEnabled(bool enabled) {
    // Repeating the current state does nothing, which keeps a second listener from being
    // registered and each touch from being reported twice.
    if (enabled == touchEnabled) {
        return;
    }
    touchEnabled = enabled;
    if (!enabled) {
        // Removal comes before the pointer is cleared, since the pointer is what identifies the
        // listener to the dispatcher.
        eventDispatcher->removeEventListener(touchListener);
        touchListener = nullptr;
        return;
    }
    if (touchListener != nullptr) {
        return;
    }
    // The mode decides the kind of listener: one by one reports single touches and takes the
    // swallow flag, all at once reports vectors of touches and does not use the flag.
    if (touchMode == TOUCH_DISPATCHMODE_ONE_BY_ONE) {
        touchListener = createOneByOneTouchListener(swallowsTouches);
    } else {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        touchListener = listener;
    }
    eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode) {
        return;
    }
    touchMode = mode;
    // An existing listener cannot change its kind, so it is taken down and built again. With touch
    // off, the mode is just stored for the next time it is turned on.
    if (touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallowsTouches) {
        return;
    }
    swallowsTouches = swallows;
    // The flag reaches a listener at creation, so a live one is replaced here too.
    if (touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled) {
        return;
    }
    accelerometerEnabled = enabled;
    // Any earlier listener is removed before a new one is made, so at most one is held; turning
    // the switch off ends after this step.
    if (accelerationListener != nullptr) {
        eventDispatcher->removeEventListener(accelerationListener);
        accelerationListener = nullptr;
    }
    if (enabled) {
        accelerationListener = EventListenerAcceleration::create(
            [this](Acceleration* acceleration, Event* event) { onAcceleration(acceleration, event); });
        eventDispatcher->addEventListenerWithSceneGraphPriority(accelerationListener, this);
    }
}

// Follows the same pattern as the accelerometer switch, with separate callbacks for press and
// release.
void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == keyboardEnabled) {
        return;
    }
    keyboardEnabled = enabled;
    if (keyboardListener != nullptr) {
        eventDispatcher->removeEventListener(keyboardListener);
        keyboardListener = nullptr;
    }
    if (enabled) {
        keyboardListener = EventListenerKeyboard::create();
        keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* event) { onKeyPressed(key, event); };
        keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) {
            onKeyReleased(key, event);
        };
        eventDispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
    }
}

// The action code is 0 for began, 1 for moved, 2 for ended and 3 for cancelled, in the single and
// the multiple touch handlers alike. The record lives on the stack, so its address is valid just
// for the duration of the send.
void Layer::touchScriptEvent(int32_t action, Touch* touch, Event* event) {
    if (scriptType == 1) {
        ScriptTouchEventData data{action, this, touch, event};
        sendScriptEvent(ScriptEventType::kTouch, &data);
    }
}

void Layer::touchesScriptEvent(int32_t action, const std::vector<Touch*>& touches, Event* event) {
    if (scriptType == 1) {
        ScriptTouchesEventData data{action, this, &touches, event};
        sendScriptEvent(ScriptEventType::kTouches, &data);
    }
}

bool Layer::onTouchBegan(Touch* touch, Event* event) {
    // Without a touch script the touch is accepted, so the later move and end events follow. With
    // one, a nonzero script result accepts it and zero declines it.
    if (scriptType != 1) {
        return true;
    }
    ScriptTouchEventData data{0, this, touch, event};
    return sendScriptEvent(ScriptEventType::kTouch, &data) != 0;
}

void Layer::onTouchMoved(Touch* touch, Event* event) { touchScriptEvent(1, touch, event); }
void Layer::onTouchEnded(Touch* touch, Event* event) { touchScriptEvent(2, touch, event); }
void Layer::onTouchCancelled(Touch* touch, Event* event) { touchScriptEvent(3, touch, event); }
void Layer::onTouchesBegan(const std::vector<Touch*>& t, Event* event) { touchesScriptEvent(0, t, event); }
void Layer::onTouchesMoved(const std::vector<Touch*>& t, Event* event) { touchesScriptEvent(1, t, event); }
void Layer::onTouchesEnded(const std::vector<Touch*>& t, Event* event) { touchesScriptEvent(2, t, event); }
void Layer::onTouchesCancelled(const std::vector<Touch*>& t, Event* event) { touchesScriptEvent(3, t, event); }

// Sent for any nonzero scriptType, unlike touches, which need it to be 1.
void Layer::onAcceleration(Acceleration* acceleration, Event*) {
    if (scriptType != 0) {
        ScriptAccelerationEventData data{this, acceleration};
        sendScriptEvent(ScriptEventType::kAccelerometer, &data);
    }
}

void Layer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    // The key code is sent on release; the base onKeyPressed is empty, so a script gets one event
    // per key stroke.
    if (scriptType != 0) {
        ScriptKeypadEventData data{static_cast<int32_t>(keyCode), this};
        sendScriptEvent(ScriptEventType::kKeypad, &data);
    }
}

}  // namespace mirel2d
