// The event system's rows: the dispatcher, the listener kinds with their handler setters, the
// events handed to handlers, and touches.
#include <Python.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/event_mouse.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {
namespace {

using mirel2d::EventDispatcher;
using mirel2d::EventListener;
using mirel2d::EventListenerCustom;
using mirel2d::EventListenerFocus;
using mirel2d::EventListenerKeyboard;
using mirel2d::EventListenerMouse;
using mirel2d::EventListenerTouchAllAtOnce;
using mirel2d::EventListenerTouchOneByOne;
using mirel2d::EventMouse;
using mirel2d::Touch;
using python::bind::DeclaredOverload;

// A setter that overwrites one handler member of its listener.
template <typename L, typename Signature, std::function<Signature> L::*Handler>
void SetHandler(L& listener, std::function<Signature> handler) {
    listener.*Handler = std::move(handler);
}

// The location getters live in the pointer's location, a second base beside Ref.
template <typename C, mirel2d::Vec2 (mirel2d::PointerLocation::*Getter)() const>
mirel2d::Vec2 Located(C& self) {
    return (self.*Getter)();
}

// "OOO|OO": the interpreter's own conversions and errors, the pressures 0.0 when left out.
PyObject* CreateTouch(PyObject*, PyObject* args) {
    PyObject* objects[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    if (!PyArg_ParseTuple(args, "OOO|OO", &objects[0], &objects[1], &objects[2], &objects[3], &objects[4])) {
        return nullptr;
    }
    const long id = PyInt_AsLong(objects[0]);
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    const auto x = static_cast<float>(PyFloat_AsDouble(objects[1]));
    const auto y = static_cast<float>(PyFloat_AsDouble(objects[2]));
    const double pressure = objects[3] != nullptr ? PyFloat_AsDouble(objects[3]) : 0.0;
    const double maxPressure = objects[4] != nullptr ? PyFloat_AsDouble(objects[4]) : 0.0;
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    auto* touch = new Touch();
    touch->autorelease();
    touch->setTouchInfo(static_cast<int32_t>(id), x, y, pressure, maxPressure);
    return pymirel_to_python(touch);
}

constexpr DeclaredOverload kEventDispatcher_pauseEventListenersForTarget[] = {
    {"void pauseEventListenersForTarget(Node* node, bool recursive = false);", ""}};
constexpr DeclaredOverload kEventDispatcher_setShowPassingLog[] = {
    {"void setShowPassingLog(bool value) { showPassingLog = value; }",
     "Logs the node path of every listener that swallows a touch."}};
constexpr DeclaredOverload kEventDispatcher_addEventListenerWithSceneGraphPriority[] = {
    {"void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);", ""}};
constexpr DeclaredOverload kEventDispatcher_setEnabled[] = {{"void setEnabled(bool value) { enabled = value; }", ""}};
constexpr DeclaredOverload kEventDispatcher_addEventListenerWithFixedPriority[] = {
    {"void addEventListenerWithFixedPriority(EventListener* listener, int32_t priority);",
     "Refused as above, and for priority 0, which marks listeners bound to nodes."}};
constexpr DeclaredOverload kEventDispatcher_removeEventListener[] = {
    {"void removeEventListener(EventListener* listener);", ""}};
constexpr DeclaredOverload kEventDispatcher_resumeEventListenersForTarget[] = {
    {"void resumeEventListenersForTarget(Node* node, bool recursive = false);", ""}};
constexpr DeclaredOverload kEventDispatcher_removeEventListenersForTarget[] = {
    {"void removeEventListenersForTarget(Node* node, bool recursive = false);", ""}};
constexpr DeclaredOverload kEventDispatcher_setPriority[] = {
    {"void setPriority(EventListener* listener, int32_t priority);", "Fixed-priority listeners only."}};
constexpr DeclaredOverload kEventDispatcher_addCustomEventListener[] = {
    {"EventListenerCustom* addCustomEventListener(const std::string& eventName, const "
     "std::function<void(EventCustom*)>& callback);",
     "The dispatcher holds the only lasting reference on the listener it answers."}};
constexpr DeclaredOverload kEventDispatcher_dispatchEvent[] = {{"void dispatchEvent(Event* event);", ""}};
constexpr DeclaredOverload kEventDispatcher_removeAllEventListeners[] = {
    {"void removeAllEventListeners();", "Listeners on the internal custom events stay."}};
constexpr DeclaredOverload kEventDispatcher_removeCustomEventListeners[] = {
    {"void removeCustomEventListeners(const std::string& eventName);", ""}};
constexpr DeclaredOverload kEventDispatcher_isEnabled[] = {{"bool isEnabled() const { return enabled; }", ""}};
constexpr DeclaredOverload kEventDispatcher_removeEventListenersForType[] = {
    {"void removeEventListenersForType(EventListener::Type type);",
     "The kinds with a fixed listener ID; focus and custom types are ignored."}};
constexpr DeclaredOverload kEventListener_setEnabled[] = {{"void setEnabled(bool value) { enabled = value; }", ""}};
constexpr DeclaredOverload kEventListener_clone[] = {
    {"virtual EventListener* clone() = 0;",
     "A new autoreleased listener of the same kind with the same callbacks; null on failure."}};
constexpr DeclaredOverload kEventListener_isEnabled[] = {{"bool isEnabled() const { return enabled; }", ""}};
constexpr DeclaredOverload kEventListener_GetMemSize[] = {
    {"size_t GetMemSize() const final { return sizeof(EventListener); }",
     "Every kind answers the size of the base object."}};
constexpr DeclaredOverload kEventListener_checkAvailable[] = {
    {"virtual bool checkAvailable() = 0;", "Whether the listener has what it needs to be registered."}};
constexpr DeclaredOverload kEventListenerTouchOneByOne_isSwallowTouches[] = {
    {"bool isSwallowTouches() const { return swallowTouches; }", ""}};
constexpr DeclaredOverload kEventListenerTouchOneByOne_setSwallowTouches[] = {
    {"void setSwallowTouches(bool value) { swallowTouches = value; }", ""}};
constexpr DeclaredOverload kEventListenerTouchOneByOne_create[] = {
    {"static EventListenerTouchOneByOne* create();", ""}};
constexpr DeclaredOverload kEventListenerTouchAllAtOnce_create[] = {
    {"static EventListenerTouchAllAtOnce* create();", ""}};
constexpr DeclaredOverload kEventListenerKeyboard_create[] = {{"static EventListenerKeyboard* create();", ""}};
constexpr DeclaredOverload kEventListenerMouse_create[] = {{"static EventListenerMouse* create();", ""}};
constexpr DeclaredOverload kEventListenerFocus_create[] = {{"static EventListenerFocus* create();", ""}};
constexpr DeclaredOverload kEventListenerCustom_create[] = {
    {"static EventListenerCustom* create(const std::string& eventName, const Callback& callback);", ""}};
constexpr DeclaredOverload kEvent_isStopped[] = {{"bool isStopped() const { return stopped; }", ""}};
constexpr DeclaredOverload kEvent_getType[] = {{"Type getType() const { return type; }", ""}};
constexpr DeclaredOverload kEvent_getCurrentTarget[] = {
    {"Node* getCurrentTarget() const { return currentTarget; }",
     "The node of the listener being called; null for fixed-priority listeners."}};
constexpr DeclaredOverload kEvent_stopPropagation[] = {{"void stopPropagation() { stopped = true; }", ""}};
constexpr DeclaredOverload kEventTouch_getEventCode[] = {{"EventCode getEventCode() const { return eventCode; }", ""}};
constexpr DeclaredOverload kEventTouch_setEventCode[] = {
    {"void setEventCode(EventCode code) { eventCode = code; }", ""}};
constexpr DeclaredOverload kEventMouse_getMouseButton[] = {
    {"int32_t getMouseButton() const { return mouseButton; }", ""}};
constexpr DeclaredOverload kEventMouse_setScrollData[] = {{"void setScrollData(float x, float y);", ""}};
constexpr DeclaredOverload kEventMouse_setMouseButton[] = {
    {"void setMouseButton(int32_t button) { mouseButton = button; }", ""}};
constexpr DeclaredOverload kEventMouse_getScrollY[] = {{"float getScrollY() const { return scrollY; }", ""}};
constexpr DeclaredOverload kEventMouse_getScrollX[] = {{"float getScrollX() const { return scrollX; }", ""}};
constexpr DeclaredOverload kEventMouse_getCursorX[] = {{"float getCursorX() const { return cursorX; }", ""}};
constexpr DeclaredOverload kEventMouse_getCursorY[] = {{"float getCursorY() const { return cursorY; }", ""}};
constexpr DeclaredOverload kEventMouse_setCursorPosition[] = {{"void setCursorPosition(float x, float y);", ""}};
constexpr DeclaredOverload kEventCustom_getEventName[] = {
    {"const std::string& getEventName() const { return eventName; }", ""}};
constexpr DeclaredOverload kTouch_getPressure[] = {{"double getPressure() const { return pressure; }", ""}};
constexpr DeclaredOverload kTouch_setTouchInfo[] = {
    {"void setTouchInfo(int32_t touchId, float x, float y, double touchPressure, double touchMaxPressure);", ""}};
constexpr DeclaredOverload kTouch_getId[] = {{"int32_t getId() const { return id; }", ""}};
constexpr DeclaredOverload kTouch_getMaxPressure[] = {{"double getMaxPressure() const { return maxPressure; }", ""}};
constexpr DeclaredOverload kPointerLocation_getPreviousLocationInView[] = {
    {"Vec2 getPreviousLocationInView() const { return previousPoint; }", ""}};
constexpr DeclaredOverload kPointerLocation_getLocation[] = {{"Vec2 getLocation() const;", ""}};
constexpr DeclaredOverload kPointerLocation_getDelta[] = {{"Vec2 getDelta() const;", ""}};
constexpr DeclaredOverload kPointerLocation_getStartLocationInView[] = {
    {"Vec2 getStartLocationInView() const { return startPoint; }", ""}};
constexpr DeclaredOverload kPointerLocation_getStartLocation[] = {{"Vec2 getStartLocation() const;", ""}};
constexpr DeclaredOverload kPointerLocation_getLocationInView[] = {
    {"Vec2 getLocationInView() const { return point; }", ""}};
constexpr DeclaredOverload kPointerLocation_getPreviousLocation[] = {{"Vec2 getPreviousLocation() const;", ""}};
constexpr DeclaredOverload kTouch_create[] = {
    {"static Touch* create(int id, float x, float y, double pressure = 0.0, double maxPressure = 0.0);", ""}};

#define HANDLER_DOC(NAME, MEMBER) constexpr DeclaredOverload kHandler_##NAME[] = {{MEMBER, ""}};
HANDLER_DOC(setOnTouchBeganCallback, "std::function<bool(Touch*, Event*)> onTouchBegan;")
HANDLER_DOC(setOnTouchMovedCallback, "std::function<void(Touch*, Event*)> onTouchMoved;")
HANDLER_DOC(setOnTouchEndedCallback, "std::function<void(Touch*, Event*)> onTouchEnded;")
HANDLER_DOC(setOnTouchCancelledCallback, "std::function<void(Touch*, Event*)> onTouchCancelled;")
HANDLER_DOC(setOnTouchesBeganCallback, "TouchesCallback onTouchesBegan;")
HANDLER_DOC(setOnTouchesMovedCallback, "TouchesCallback onTouchesMoved;")
HANDLER_DOC(setOnTouchesEndedCallback, "TouchesCallback onTouchesEnded;")
HANDLER_DOC(setOnTouchesCancelledCallback, "TouchesCallback onTouchesCancelled;")
HANDLER_DOC(setOnKeyPressedCallback, "std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;")
HANDLER_DOC(setOnKeyReleasedCallback, "std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;")
HANDLER_DOC(setOnMouseDownCallback, "std::function<void(Event*)> onMouseDown;")
HANDLER_DOC(setOnMouseUpCallback, "std::function<void(Event*)> onMouseUp;")
HANDLER_DOC(setOnMouseMoveCallback, "std::function<void(Event*)> onMouseMove;")
HANDLER_DOC(setOnMouseScrollCallback, "std::function<void(Event*)> onMouseScroll;")
HANDLER_DOC(setOnFocusChangedCallback, "std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;")
#undef HANDLER_DOC

#define M(T, NAME, FN, ...)                                                                                            \
    Row {                                                                                                              \
#NAME, &pymirel_method < "pymirel_mirel2d_" #T "_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, k##T##_##NAME \
    }
#define S(T, NAME, FN) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_" #T "_" #NAME "_static", FN>, true, k##T##_##NAME }
#define H(T, NAME, SIGNATURE, MEMBER)                                                                  \
    Row {                                                                                              \
#NAME, &pymirel_method < "pymirel_mirel2d_" #T "_" #NAME, &SetHandler < mirel2d::T, SIGNATURE, \
            &mirel2d::T::MEMBER>>, false, kHandler_##NAME                                              \
    }
#define L(T, NAME)                                                                       \
    Row {                                                                                \
#NAME, &pymirel_method < "pymirel_mirel2d_" #T "_" #NAME, &Located < mirel2d::T, \
            &mirel2d::PointerLocation::NAME>>, false, kPointerLocation_##NAME            \
    }

using TouchSignature = bool(Touch*, mirel2d::Event*);
using TouchMoveSignature = void(Touch*, mirel2d::Event*);
using TouchesSignature = void(const std::vector<Touch*>&, mirel2d::Event*);
using KeySignature = void(mirel2d::EventKeyboard::KeyCode, mirel2d::Event*);
using MouseSignature = void(mirel2d::Event*);
using FocusSignature = void(mirel2d::ui::Widget*, mirel2d::ui::Widget*);

const Row kEventDispatcherRows[] = {
    M(EventDispatcher, pauseEventListenersForTarget, &EventDispatcher::pauseEventListenersForTarget, false),
    M(EventDispatcher, setShowPassingLog, &EventDispatcher::setShowPassingLog),
    M(EventDispatcher, addEventListenerWithSceneGraphPriority,
      &EventDispatcher::addEventListenerWithSceneGraphPriority),
    M(EventDispatcher, setEnabled, &EventDispatcher::setEnabled),
    M(EventDispatcher, addEventListenerWithFixedPriority, &EventDispatcher::addEventListenerWithFixedPriority),
    M(EventDispatcher, removeEventListener, &EventDispatcher::removeEventListener),
    M(EventDispatcher, resumeEventListenersForTarget, &EventDispatcher::resumeEventListenersForTarget, false),
    M(EventDispatcher, removeEventListenersForTarget, &EventDispatcher::removeEventListenersForTarget, false),
    M(EventDispatcher, setPriority, &EventDispatcher::setPriority),
    M(EventDispatcher, addCustomEventListener, &EventDispatcher::addCustomEventListener),
    M(EventDispatcher, dispatchEvent, &EventDispatcher::dispatchEvent),
    M(EventDispatcher, removeAllEventListeners, &EventDispatcher::removeAllEventListeners),
    M(EventDispatcher, removeCustomEventListeners, &EventDispatcher::removeCustomEventListeners),
    M(EventDispatcher, isEnabled, &EventDispatcher::isEnabled),
    M(EventDispatcher, removeEventListenersForType, &EventDispatcher::removeEventListenersForType),
};

uint32_t ListenerMemory(EventListener& listener) { return static_cast<uint32_t>(listener.GetMemSize()); }

const Row kEventListenerRows[] = {
    M(EventListener, setEnabled, &EventListener::setEnabled),         M(EventListener, clone, &EventListener::clone),
    M(EventListener, isEnabled, &EventListener::isEnabled),           M(EventListener, GetMemSize, &ListenerMemory),
    M(EventListener, checkAvailable, &EventListener::checkAvailable),
};

const Row kEventListenerTouchOneByOneRows[] = {
    H(EventListenerTouchOneByOne, setOnTouchEndedCallback, TouchMoveSignature, onTouchEnded),
    H(EventListenerTouchOneByOne, setOnTouchMovedCallback, TouchMoveSignature, onTouchMoved),
    M(EventListenerTouchOneByOne, isSwallowTouches, &EventListenerTouchOneByOne::isSwallowTouches),
    M(EventListenerTouchOneByOne, setSwallowTouches, &EventListenerTouchOneByOne::setSwallowTouches),
    H(EventListenerTouchOneByOne, setOnTouchBeganCallback, TouchSignature, onTouchBegan),
    H(EventListenerTouchOneByOne, setOnTouchCancelledCallback, TouchMoveSignature, onTouchCancelled),
    S(EventListenerTouchOneByOne, create, &EventListenerTouchOneByOne::create),
};

const Row kEventListenerTouchAllAtOnceRows[] = {
    H(EventListenerTouchAllAtOnce, setOnTouchesCancelledCallback, TouchesSignature, onTouchesCancelled),
    H(EventListenerTouchAllAtOnce, setOnTouchesBeganCallback, TouchesSignature, onTouchesBegan),
    H(EventListenerTouchAllAtOnce, setOnTouchesEndedCallback, TouchesSignature, onTouchesEnded),
    H(EventListenerTouchAllAtOnce, setOnTouchesMovedCallback, TouchesSignature, onTouchesMoved),
    S(EventListenerTouchAllAtOnce, create, &EventListenerTouchAllAtOnce::create),
};

const Row kEventListenerKeyboardRows[] = {
    H(EventListenerKeyboard, setOnKeyReleasedCallback, KeySignature, onKeyReleased),
    H(EventListenerKeyboard, setOnKeyPressedCallback, KeySignature, onKeyPressed),
    S(EventListenerKeyboard, create, &EventListenerKeyboard::create),
};

const Row kEventListenerMouseRows[] = {
    H(EventListenerMouse, setOnMouseDownCallback, MouseSignature, onMouseDown),
    H(EventListenerMouse, setOnMouseMoveCallback, MouseSignature, onMouseMove),
    H(EventListenerMouse, setOnMouseScrollCallback, MouseSignature, onMouseScroll),
    H(EventListenerMouse, setOnMouseUpCallback, MouseSignature, onMouseUp),
    S(EventListenerMouse, create, &EventListenerMouse::create),
};

const Row kEventListenerFocusRows[] = {
    H(EventListenerFocus, setOnFocusChangedCallback, FocusSignature, onFocusChanged),
    S(EventListenerFocus, create, &EventListenerFocus::create),
};

const Row kEventListenerCustomRows[] = {
    S(EventListenerCustom, create, &EventListenerCustom::create),
};

const Row kEventRows[] = {
    M(Event, isStopped, &mirel2d::Event::isStopped),
    M(Event, getType, &mirel2d::Event::getType),
    M(Event, getCurrentTarget, &mirel2d::Event::getCurrentTarget),
    M(Event, stopPropagation, &mirel2d::Event::stopPropagation),
};

const Row kEventTouchRows[] = {
    M(EventTouch, getEventCode, &mirel2d::EventTouch::getEventCode),
    M(EventTouch, setEventCode, &mirel2d::EventTouch::setEventCode),
};

const Row kEventMouseRows[] = {
    L(EventMouse, getPreviousLocationInView),
    L(EventMouse, getLocation),
    M(EventMouse, getMouseButton, &EventMouse::getMouseButton),
    L(EventMouse, getPreviousLocation),
    L(EventMouse, getDelta),
    M(EventMouse, setScrollData, &EventMouse::setScrollData),
    L(EventMouse, getStartLocationInView),
    L(EventMouse, getStartLocation),
    M(EventMouse, setMouseButton, &EventMouse::setMouseButton),
    L(EventMouse, getLocationInView),
    M(EventMouse, getScrollY, &EventMouse::getScrollY),
    M(EventMouse, getScrollX, &EventMouse::getScrollX),
    M(EventMouse, getCursorX, &EventMouse::getCursorX),
    M(EventMouse, getCursorY, &EventMouse::getCursorY),
    M(EventMouse, setCursorPosition, &EventMouse::setCursorPosition),
};

const Row kEventCustomRows[] = {
    M(EventCustom, getEventName, &mirel2d::EventCustom::getEventName),
};

const Row kTouchRows[] = {
    Row{"create", &CreateTouch, true, kTouch_create},
    L(Touch, getPreviousLocationInView),
    L(Touch, getLocation),
    L(Touch, getDelta),
    L(Touch, getStartLocationInView),
    L(Touch, getStartLocation),
    M(Touch, getPressure, &Touch::getPressure),
    M(Touch, setTouchInfo, &Touch::setTouchInfo),
    L(Touch, getLocationInView),
    M(Touch, getId, &Touch::getId),
    M(Touch, getMaxPressure, &Touch::getMaxPressure),
    L(Touch, getPreviousLocation),
};

#undef M
#undef S
#undef H
#undef L

const CcTypeMethods kEvents[] = {
    {"EventDispatcher", kEventDispatcherRows, nullptr},
    {"EventListener", kEventListenerRows, nullptr},
    {"EventListenerTouchOneByOne", kEventListenerTouchOneByOneRows, nullptr},
    {"EventListenerTouchAllAtOnce", kEventListenerTouchAllAtOnceRows, nullptr},
    {"EventListenerKeyboard", kEventListenerKeyboardRows, nullptr},
    {"EventListenerMouse", kEventListenerMouseRows, nullptr},
    {"EventListenerFocus", kEventListenerFocusRows, nullptr},
    {"EventListenerCustom", kEventListenerCustomRows, nullptr},
    {"Event", kEventRows, nullptr},
    {"EventTouch", kEventTouchRows, nullptr},
    {"EventMouse", kEventMouseRows, nullptr},
    {"EventCustom", kEventCustomRows, nullptr},
    {"Touch", kTouchRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> EventMethods() { return kEvents; }

}  // namespace zubo::pymirel
