/*
 * Declares the input layer: three independent switches for touch, keyboard and accelerometer, the
 * virtual handlers they feed, and the listener pointers behind them. Each switch pairs a flag with
 * a pointer, and the two change together in the setter. Subclasses override the handlers and call
 * the setters to start receiving events.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

// Pointers are all this header needs, so declarations are enough and the listener headers are
// included by the source file.
class EventListener;
class EventListenerAcceleration;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;

// A full-window node that hears touches, keys and accelerometer readings through listeners it
// registers with its event dispatcher while each switch is on; the dispatcher owns them, the layer
// only points at them.
class Layer : public Node {
public:
    // Selects which family of handlers is called: onTouchesBegan and its companions for all at
    // once, onTouchBegan and its companions for one by one.
    enum TouchMode : int32_t { TOUCH_DISPATCHMODE_ALL_AT_ONCE = 0, TOUCH_DISPATCHMODE_ONE_BY_ONE = 1 };

    static Layer* create();

    bool init() override;
    // Reports the size of this class; a subclass with fields of its own has to override it for its
    // size to be counted.
    size_t GetMemSize() const override { return sizeof(Layer); }
    std::string getDescription() const override;

    // Return true to claim the touch; the moved, ended and cancelled handlers then follow for it.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onAcceleration(Acceleration* acceleration, Event* event);
    // May be called before or after touch is enabled; a live listener is rebuilt to match.
    virtual void setTouchMode(TouchMode mode);
    virtual TouchMode getTouchMode() const { return touchMode; }
    virtual void setSwallowsTouches(bool swallows);
    virtual bool isSwallowsTouches() const { return swallowsTouches; }
    virtual bool isAccelerometerEnabled() const { return accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    // There is no accelerometer to tune on this platform.
    virtual void setAccelerometerInterval(double) {}
    virtual bool isKeyboardEnabled() const { return keyboardEnabled; }
    virtual void setKeyboardEnabled(bool enabled);
    virtual void onKeyPressed(EventKeyboard::KeyCode, Event*) {}
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);
    // The keypad switch is another name for the keyboard switch: both read and write the same flag
    // and listener.
    virtual bool isKeypadEnabled() const { return keyboardEnabled; }
    virtual void setKeypadEnabled(bool enabled) { setKeyboardEnabled(enabled); }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled; }
    // The three listener getters return null while their switch is off, and a pointer obtained
    // earlier goes stale when its switch is turned off.
    EventListener* getTouchListener() const { return touchListener; }
    EventListenerKeyboard* getKeyboardListener() const { return keyboardListener; }
    EventListenerAcceleration* getAccelerationListener() const { return accelerationListener; }

protected:
    // Protected, so outside code obtains layers through create, which also runs init.
    Layer();

    // A new one-by-one touch listener calling this layer's touch handlers; the caller adds it.
    EventListenerTouchOneByOne* createOneByOneTouchListener(bool swallows);

private:
    void touchScriptEvent(int32_t action, Touch* touch, Event* event);
    void touchesScriptEvent(int32_t action, const std::vector<Touch*>& touches, Event* event);

    bool touchEnabled = false;
    bool accelerometerEnabled = false;
    bool keyboardEnabled = false;
    // Held by the base type because the touch mode decides which of two listener classes it points
    // to.
    EventListener* touchListener = nullptr;
    EventListenerKeyboard* keyboardListener = nullptr;
    EventListenerAcceleration* accelerationListener = nullptr;
    TouchMode touchMode = TOUCH_DISPATCHMODE_ALL_AT_ONCE;
    // Has an effect in one-by-one mode, where it is passed to the new listener.
    bool swallowsTouches = true;
};

}  // namespace mirel2d
