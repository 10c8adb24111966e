/*
 * Turns window, touch, gesture and keyboard input into calls of functions in the scripts' game
 * module. Mouse events send the pointer position first and then a message code with the button.
 * Touches go out as a list, and the first touch of a list also acts as the left mouse button, so
 * scripts that know only the mouse still work. The set of tracked touches links the touch methods:
 * a touch enters when it begins, and later moves and ends are reported as lists only if every
 * touch in them is known.
 */
#include <Python.h>

#include "engine/python_game/py_game_ui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/python_game/keyboard_rectangle.h"
#include "engine/python_game/script_host.h"
#include "engine/python_game/touch_list_value.h"
#include "engine/utils/log_front.h"

namespace zubo::pyclient {
namespace {

constexpr int32_t kTraceLevel = -10;
constexpr int32_t kLeftButton = 1;

// The codes the scripts' on_mouse_msg and on_key_msg tell events apart by.
enum ScriptMessage : int32_t {
    // The scripts receive these as bare numbers, so changing a value breaks their comparisons. Key
    // codes go to on_key_msg, the wheel code to on_mouse_wheel, and the rest to on_mouse_msg.
    kMousePress = 1,
    kMouseRelease = 2,
    kMouseWheel = 3,
    kKeyDown = 4,
    kKeyUp = 5,
    kMouseDoubleClick = 7,
    kMouseClick = 8,
    kMouseLost = 10,
};

void CallGame(const char* function, int32_t first, int32_t second) {
    if (python::IPython* host = ScriptHost())
        host->CallFunctionIfExists("game", function, "", nullptr, "(ii)", first, second);
}

void SendMouse(int32_t message, int32_t button) { CallGame("on_mouse_msg", message, button); }

void SendPointer(const toolkit::Point& position) { CallGame("set_mouse_pos", position.x, position.y); }

void SendPointerLogged(const toolkit::Point& position) {
    SendPointer(position);
    common::LogMessage(kTraceLevel, "[PyGameUI]mouse pos(%d, %d)\n", position.x, position.y);
}

// The list is built and handed over under the interpreter lock.
void SendTouches(const char* function, const toolkit::TouchList& touches) {
    python::IPython* host = RunningScriptHost();
    if (host == nullptr)
        return;
    ScriptLock lock(host);
    PyObject* list = MakeTouchListValue(touches);
    // Building the list failed with a Python exception; printing it also clears it, so it doesn't
    // leak into the next call.
    if (list == nullptr) {
        host->PrintError();
        return;
    }
    host->CallFunctionIfExists("game", function, "", nullptr, "(O)", list);
    // The "O" code takes its own reference for the argument tuple, so the one made above is
    // dropped here.
    Py_DECREF(list);
}

const toolkit::Touch* FirstTouch(const toolkit::TouchList& touches) {
    // Null both for an empty list and for a list whose first entry is null, so callers need a
    // single test.
    return touches.empty() ? nullptr : touches.front().get();
}

// A gesture's position in whole pixels; a value no integer holds is clamped, and NaN reads 0.
int32_t WholePixels(float value) {
    if (std::isnan(value))
        return 0;
    // The lowest int32 is a power of two and exact as a float, but the highest is not: it would
    // round up to 2147483648. Negating the lowest gives that bound exactly, and ">=" then catches
    // every value too big to convert. Values in between lose their fraction: 12.9 gives 12 and
    // -12.9 gives -12.
    constexpr float kLowest = static_cast<float>(std::numeric_limits<int32_t>::min());
    constexpr float kPastHighest = -kLowest;
    if (value <= kLowest)
        return std::numeric_limits<int32_t>::min();
    if (value >= kPastHighest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

void SendGesture(const char* function, const toolkit::GestureEvent& event) {
    python::IPython* host = ScriptHost();
    if (host == nullptr)
        return;
    // The doubled parentheses pack the twelve values into one tuple, so the script function takes
    // a single argument. The order of the values is what the scripts unpack by.
    host->CallFunctionIfExists("game", function, "", nullptr, "((iiiiiifffffi))", event.kind, event.type, event.state,
                               event.touchCount, WholePixels(event.x), WholePixels(event.y),
                               static_cast<double>(event.scale), static_cast<double>(event.rotation),
                               static_cast<double>(event.velocity), static_cast<double>(event.velocityX),
                               static_cast<double>(event.velocityY), event.direction);
}

}  // namespace

PyGameUI& PyGameUI::Instance() {
    static PyGameUI ui;
    return ui;
}

bool PyGameUI::OnKeyUp(int32_t key, uint32_t modifiers) {
    // The code comes first and the key second, the same argument order as in on_mouse_msg.
    CallGame("on_key_msg", kKeyUp, key);
    return true;
}

bool PyGameUI::OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) {
    // Repeats of a held key are sent just like the first press, since the repeat value isn't
    // passed on.
    CallGame("on_key_msg", kKeyDown, key);
    return true;
}

bool PyGameUI::OnData(uint32_t message, const void* data, size_t size) {
    // The scripts take the length as an int.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        common::LogError("[PyGameUI]editor message %u too large: %zu bytes", message, size);
        return false;
    }
    // The "s#" code takes a pointer and a length, so the data may contain zero bytes.
    if (python::IPython* host = ScriptHost())
        host->CallFunctionIfExists("game", "on_editor_msg", "", nullptr, "(is#)", static_cast<int32_t>(message),
                                   static_cast<const char*>(data), static_cast<int>(size));
    return true;
}

bool PyGameUI::OnMouseMove(uint32_t modifiers, const toolkit::Point& position) {
    SendPointerLogged(position);
    return true;
}

bool PyGameUI::OnMouseClick(int32_t button, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) {
    // The position goes first, so a script handling the click already has the pointer in the right
    // place.
    SendPointerLogged(position);
    // Only single and double clicks are reported; a count of 3, for instance, updates the position
    // and sends no click.
    if (clicks == 2)
        SendMouse(kMouseDoubleClick, button);
    else if (clicks == 1)
        SendMouse(kMouseClick, button);
    return true;
}

bool PyGameUI::OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    SendPointerLogged(position);
    SendMouse(kMousePress, button);
    return true;
}

bool PyGameUI::OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    SendPointerLogged(position);
    SendMouse(kMouseRelease, button);
    return true;
}

bool PyGameUI::OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    // A drag is only a pointer move for the scripts; they know the button from the earlier press
    // message.
    SendPointerLogged(position);
    return true;
}

bool PyGameUI::OnMouseWheel(uint32_t modifiers, const toolkit::Point& position, int32_t delta) {
    // The wheel has its own function with three values: the code, the delta and the modifiers. The
    // pointer position isn't sent.
    if (python::IPython* host = ScriptHost())
        host->CallFunctionIfExists("game", "on_mouse_wheel", "", nullptr, "(iii)", kMouseWheel, delta,
                                   static_cast<int32_t>(modifiers));
    return true;
}

bool PyGameUI::AllTracked(const toolkit::TouchList& touches) const {
    // An empty list counts as tracked, while a null entry makes the answer false. OnTouchesEnded
    // relies on this when it reads ids without testing for null.
    return std::all_of(touches.begin(), touches.end(), [this](const std::shared_ptr<toolkit::Touch>& touch) {
        return touch != nullptr && trackedTouches.count(static_cast<uint32_t>(touch->id)) != 0;
    });
}

bool PyGameUI::OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    // Touches are recorded before the scripts are called; null entries are skipped.
    for (const std::shared_ptr<toolkit::Touch>& touch : touches) {
        if (touch != nullptr)
            trackedTouches.insert(static_cast<uint32_t>(touch->id));
    }
    SendTouches("on_touches_began", touches);
    // The first touch of the list stands in for the left button: position, then press.
    if (const toolkit::Touch* first = FirstTouch(touches)) {
        SendPointer(first->position);
        SendMouse(kMousePress, kLeftButton);
    }
    return true;
}

bool PyGameUI::OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    // One unknown touch holds back the whole list, but the pointer below still follows the first
    // touch.
    if (AllTracked(touches))
        SendTouches("on_touches_moved", touches);
    if (const toolkit::Touch* first = FirstTouch(touches))
        SendPointer(first->position);
    return true;
}

bool PyGameUI::OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    // With an unknown touch in the list nothing is sent, not even the mouse release, and the event
    // is reported as not handled.
    if (!AllTracked(touches))
        return false;
    // The scripts hear of the end before the ids are forgotten. With touches 3 and 4 down, ending
    // 3 leaves only 4 in the set, so 4 can still move and end.
    SendTouches("on_touches_ended", touches);
    // An ended touch is no longer down; kept, the set would grow with every touch of the session.
    for (const std::shared_ptr<toolkit::Touch>& touch : touches)
        trackedTouches.erase(static_cast<uint32_t>(touch->id));
    if (const toolkit::Touch* first = FirstTouch(touches)) {
        SendPointer(first->position);
        SendMouse(kMouseRelease, kLeftButton);
    }
    return true;
}

bool PyGameUI::OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    // Empties the whole set, not only the ids listed in the event.
    trackedTouches.clear();
    SendTouches("on_touches_cancelled", touches);
    return true;
}

bool PyGameUI::OnGestureBegan(const toolkit::GestureEvent& event) {
    SendGesture("on_gesture_began", event);
    return true;
}

bool PyGameUI::OnGestureEnded(const toolkit::GestureEvent& event) {
    SendGesture("on_gesture_ended", event);
    return true;
}

bool PyGameUI::OnGesture(const toolkit::GestureEvent& event) {
    // The gesture goes out first; a tap or double tap then also arrives as a left-button click or
    // double click.
    SendGesture("on_gesture", event);
    if (event.type == toolkit::GestureEvent::kTap)
        SendMouse(kMouseClick, kLeftButton);
    else if (event.type == toolkit::GestureEvent::kDoubleTap)
        SendMouse(kMouseDoubleClick, kLeftButton);
    return true;
}

bool PyGameUI::OnVirtualKeyboardShow(const std::string& first, const std::string& second) {
    // A text that can't be read gives a rectangle of zeros, which is still sent. "10 20 300 200"
    // reaches on_vkb as one tuple (10.0, 20.0, 300.0, 200.0); hiding calls the same function with
    // None.
    const KeyboardRectangle rectangle = ParseKeyboardRectangle(first);
    if (python::IPython* host = ScriptHost())
        host->CallFunctionIfExists("game", "on_vkb", "", nullptr, "((ffff))", static_cast<double>(rectangle.left),
                                   static_cast<double>(rectangle.top), static_cast<double>(rectangle.width),
                                   static_cast<double>(rectangle.height));
    return true;
}

bool PyGameUI::OnVirtualKeyboardHide() {
    // A null text builds None.
    if (python::IPython* host = ScriptHost())
        host->CallFunctionIfExists("game", "on_vkb", "", nullptr, "(z)", static_cast<const char*>(nullptr));
    return true;
}

bool PyGameUI::OnMouseDragLost(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    // Tells the scripts that the drag was taken away, with a code of its own and not as a release;
    // the position isn't updated.
    SendMouse(kMouseLost, button);
    return true;
}

bool PyGameUI::OnTouchesLost(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    // Lost touches are reported in mouse terms only, as a lost left button.
    SendMouse(kMouseLost, kLeftButton);
    return true;
}

void PyGameUI::OnPointerTaken(const toolkit::Point& position) { SendPointer(position); }

}  // namespace zubo::pyclient
