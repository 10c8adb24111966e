#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"

namespace mirel2d {
class EventDispatcher;
class EventListener;
class Touch;
}  // namespace mirel2d

namespace mirelstudio {

// Touch, keyboard and acceleration input for a component: enabling a kind registers a listener
// of the director's event dispatcher that calls the handlers below, which subclasses override.
class InputDelegate {
public:
    enum TouchDispatchMode : int32_t { ALL_AT_ONCE = 0, ONE_BY_ONE = 1 };

    InputDelegate() = default;
    InputDelegate(const InputDelegate&) = delete;
    InputDelegate& operator=(const InputDelegate&) = delete;
    // Removes the listeners still registered.
    virtual ~InputDelegate();

    virtual bool isTouchEnabled() const { return touchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    virtual bool isAccelerometerEnabled() const { return accelerometerEnabled; }
    virtual void enableAccelerometer(bool enabled);
    virtual bool isKeyboardEnabled() const { return keyboardEnabled; }
    virtual void enableKeyboard(bool enabled);
    // A change rebuilds the touch listener when touch is on.
    virtual void setTouchDispatchMode(int32_t mode);
    virtual int32_t getTouchDispatchMode() const { return touchMode; }
    virtual void setTouchPriority(int32_t priority);
    virtual int32_t getTouchPriority() const { return touchPriority; }

    // The older handlers: no listener calls them.
    virtual void didAccelerate(mirel2d::Acceleration*) {}
    virtual bool touchBegan(mirel2d::Touch*, mirel2d::Event*) { return false; }
    virtual void touchMoved(mirel2d::Touch*, mirel2d::Event*) {}
    virtual void touchEnded(mirel2d::Touch*, mirel2d::Event*) {}
    virtual void touchCancelled(mirel2d::Touch*, mirel2d::Event*) {}
    virtual void touchesBegan(const std::vector<mirel2d::Touch*>&, mirel2d::Event*) {}
    virtual void touchesMoved(const std::vector<mirel2d::Touch*>&, mirel2d::Event*) {}
    virtual void touchesEnded(const std::vector<mirel2d::Touch*>&, mirel2d::Event*) {}

    virtual void onAccelerate(mirel2d::Acceleration*, mirel2d::Event*) {}
    virtual void onKeyDown(mirel2d::EventKeyboard::KeyCode, mirel2d::Event*) {}
    virtual void onKeyUp(mirel2d::EventKeyboard::KeyCode, mirel2d::Event*) {}
    virtual bool onTouchBegan(mirel2d::Touch*, mirel2d::Event*) { return true; }
    virtual void onTouchMoved(mirel2d::Touch*, mirel2d::Event*) {}
    virtual void onTouchEnded(mirel2d::Touch*, mirel2d::Event*) {}
    virtual void onTouchCancelled(mirel2d::Touch*, mirel2d::Event*) {}
    virtual void onMultiTouchBegan(const std::vector<mirel2d::Touch*>&, mirel2d::Event*) {}
    virtual void onMultiTouchMoved(const std::vector<mirel2d::Touch*>&, mirel2d::Event*) {}
    virtual void onMultiTouchEnded(const std::vector<mirel2d::Touch*>&, mirel2d::Event*) {}
    virtual void onMultiTouchCancelled(const std::vector<mirel2d::Touch*>&, mirel2d::Event*) {}

    // The registered listeners, null while their kind is off.
    mirel2d::EventListener* getTouchListener() const { return touchListener; }
    mirel2d::EventListener* getKeyboardListener() const { return keyboardListener; }
    mirel2d::EventListener* getAccelerometerListener() const { return accelerometerListener; }

private:
    // The director's dispatcher, held from the first registration on so that the listeners can
    // always be taken out of the one they joined.
    mirel2d::EventDispatcher* dispatcher();
    void add(mirel2d::EventListener* listener, int32_t priority);
    void remove(mirel2d::EventListener*& listener);

    bool touchEnabled = false;
    mirel2d::EventListener* touchListener = nullptr;
    bool accelerometerEnabled = false;
    mirel2d::EventListener* accelerometerListener = nullptr;
    bool keyboardEnabled = false;
    mirel2d::EventListener* keyboardListener = nullptr;
    int32_t touchPriority = -1;
    int32_t touchMode = ALL_AT_ONCE;
    mirel2d::EventDispatcher* registeredWith = nullptr;
};

}  // namespace mirelstudio
