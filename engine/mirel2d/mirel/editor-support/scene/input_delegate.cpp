#include "engine/mirel2d/mirel/editor-support/scene/input_delegate.h"

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"

namespace mirelstudio {

namespace {

// The keyboard and acceleration listeners come before those of nodes.
constexpr int32_t kInputPriority = -1;

}  // namespace

InputDelegate::~InputDelegate() {
    remove(touchListener);
    remove(keyboardListener);
    remove(accelerometerListener);
    if (registeredWith != nullptr) {
        registeredWith->release();
    }
}

mirel2d::EventDispatcher* InputDelegate::dispatcher() {
    if (registeredWith == nullptr) {
        registeredWith = mirel2d::Director::getInstance()->getEventDispatcher();
        registeredWith->retain();
    }
    return registeredWith;
}

void InputDelegate::add(mirel2d::EventListener* listener, int32_t priority) {
    dispatcher()->addEventListenerWithFixedPriority(listener, priority);
}

void InputDelegate::remove(mirel2d::EventListener*& listener) {
    if (listener != nullptr && registeredWith != nullptr) {
        registeredWith->removeEventListener(listener);
    }
    listener = nullptr;
}

void InputDelegate::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled) {
        return;
    }
    touchEnabled = enabled;
    if (!enabled) {
        remove(touchListener);
        return;
    }
    if (touchMode == ALL_AT_ONCE) {
        auto* listener = mirel2d::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const auto& touches, mirel2d::Event* event) {
            onMultiTouchBegan(touches, event);
        };
        listener->onTouchesMoved = [this](const auto& touches, mirel2d::Event* event) {
            onMultiTouchMoved(touches, event);
        };
        listener->onTouchesEnded = [this](const auto& touches, mirel2d::Event* event) {
            onMultiTouchEnded(touches, event);
        };
        listener->onTouchesCancelled = [this](const auto& touches, mirel2d::Event* event) {
            onMultiTouchCancelled(touches, event);
        };
        touchListener = listener;
    } else {
        auto* listener = mirel2d::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](mirel2d::Touch* touch, mirel2d::Event* event) {
            return onTouchBegan(touch, event);
        };
        listener->onTouchMoved = [this](mirel2d::Touch* touch, mirel2d::Event* event) { onTouchMoved(touch, event); };
        listener->onTouchEnded = [this](mirel2d::Touch* touch, mirel2d::Event* event) { onTouchEnded(touch, event); };
        listener->onTouchCancelled = [this](mirel2d::Touch* touch, mirel2d::Event* event) {
            onTouchCancelled(touch, event);
        };
        touchListener = listener;
    }
    add(touchListener, touchPriority);
}

void InputDelegate::enableKeyboard(bool enabled) {
    if (enabled == keyboardEnabled) {
        return;
    }
    keyboardEnabled = enabled;
    remove(keyboardListener);
    if (enabled) {
        auto* listener = mirel2d::EventListenerKeyboard::create();
        listener->onKeyPressed = [this](mirel2d::EventKeyboard::KeyCode key, mirel2d::Event* event) {
            onKeyDown(key, event);
        };
        listener->onKeyReleased = [this](mirel2d::EventKeyboard::KeyCode key, mirel2d::Event* event) {
            onKeyUp(key, event);
        };
        keyboardListener = listener;
        add(keyboardListener, kInputPriority);
    }
}

void InputDelegate::enableAccelerometer(bool enabled) {
    if (enabled == accelerometerEnabled) {
        return;
    }
    accelerometerEnabled = enabled;
    remove(accelerometerListener);
    if (enabled) {
        accelerometerListener = mirel2d::EventListenerAcceleration::create(
            [this](mirel2d::Acceleration* acceleration, mirel2d::Event* event) { onAccelerate(acceleration, event); });
        add(accelerometerListener, kInputPriority);
    }
}

void InputDelegate::setTouchDispatchMode(int32_t mode) {
    if (mode == touchMode) {
        return;
    }
    touchMode = mode;
    if (touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void InputDelegate::setTouchPriority(int32_t priority) {
    if (priority == touchPriority) {
        return;
    }
    touchPriority = priority;
    if (touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

}  // namespace mirelstudio
