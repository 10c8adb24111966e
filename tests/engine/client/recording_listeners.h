/*
 * Turns the callbacks a window makes into short lines of text, so that a test can compare what
 * happened, and in what order, with a list of strings. Each recorder class implements one listener
 * interface and writes its entries through the shared base into a Journal. The recorders that
 * ListenToEverything installs hold the same Journal, so entries of different kinds stand in the
 * order in which the calls arrived. Entries are plain text, so a change of wording or spacing here
 * changes what a comparison sees.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/client/i_app_event_listener.h"
#include "engine/client/interface/i_window_listeners.h"
#include "engine/client/interface/input_events.h"

namespace zubo::toolkit::testing {

using Journal = std::vector<std::string>;

// Answers type queries for the one listener kind it stands for.
template <typename Face>
class Recorder : public Face {
public:
    // Inside the initializer the name journal means the parameter, which hides the field, so the
    // shared pointer is moved into place.
    explicit Recorder(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
    void* QueryType(int32_t typeId) override { return typeId == Face::kTypeId ? this : nullptr; }
    int32_t GetTypeId() const override { return Face::kTypeId; }
    const char* GetTypeName() const override { return "Recorder"; }

protected:
    // The journal must not be null, since the entry is appended straight through the pointer.
    void Note(const std::string& entry) { journal->push_back(entry); }
    std::shared_ptr<Journal> journal;
};

// Declared ahead of its body so that the mouse recorder can call it. The definition at the end is
// inline, which lets several source files include this header.
std::string PositionText(const Point& position);

// The window pointer is left out of the entries, so two windows that share a Journal cannot be
// told apart in it.
class WindowRecorder final : public Recorder<IWindowEventListener> {
public:
    using Recorder::Recorder;
    void OnUpdate(ZuboWindow*) override { Note("update"); }
    void OnWindowMove(ZuboWindow*, int32_t x, int32_t y) override {
        Note("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void OnWindowResize(ZuboWindow*, int32_t width, int32_t height) override {
        Note("resize " + std::to_string(width) + " " + std::to_string(height));
    }
    void OnWindowRestore(ZuboWindow*) override { Note("restore"); }
    void OnWindowMinimize(ZuboWindow*) override { Note("minimize"); }
    // The data pointer has lost its type, so it has to be null or point to a std::string for the
    // cast to hold. With wParam 7, null gives "user 7 none" and a string holding hi gives "user 7
    // hi".
    void OnUserMessage(ZuboWindow*, uintptr_t wParam, std::shared_ptr<void> data) override {
        Note("user " + std::to_string(wParam) +
             (data == nullptr ? " none" : " " + *std::static_pointer_cast<std::string>(data)));
    }
    void OnKillFocus(ZuboWindow*) override { Note("kill focus"); }
    void OnSetFocus(ZuboWindow*) override { Note("set focus"); }
};

class KeyRecorder final : public Recorder<IKeyEventListener> {
public:
    using Recorder::Recorder;
    void OnKeyUp(int32_t key, uint32_t modifiers) override {
        Note("up " + std::to_string(key) + " " + std::to_string(modifiers));
    }
    // to_string takes the uint8_t repeat as an int, so it prints as a number and not as a
    // character: key 65 with modifiers 0 and repeat 1 gives "down 65 0 1".
    void OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) override {
        Note("down " + std::to_string(key) + " " + std::to_string(modifiers) + " " + std::to_string(repeat));
    }
    // The length goes along with the pointer, so the bytes need no terminating zero, and zero
    // bytes among them are kept in the entry.
    void OnData(uint32_t message, const void* data, size_t bytes) override {
        Note("data " + std::to_string(message) + " " + std::string(static_cast<const char*>(data), bytes));
    }
};

class CharRecorder final : public Recorder<ICharEventListener> {
public:
    using Recorder::Recorder;
    // Written as a decimal number, which keeps control and non-ASCII characters readable: the
    // letter A gives "char 65".
    void OnChar(const CharEvent& event) override { Note("char " + std::to_string(event.code)); }
};

class MouseRecorder final : public Recorder<IMouseEventListener> {
public:
    using Recorder::Recorder;
    void OnMouseMove(uint32_t modifiers, const Point& position) override {
        Note("mouse move " + std::to_string(modifiers) + PositionText(position));
    }
    // The unnamed second argument is left out of the entry, here and in the button callbacks
    // below, so calls that differ only in it are recorded alike.
    void OnMouseClick(int32_t button, uint32_t, const Point& position, int32_t clicks) override {
        Note("mouse click " + std::to_string(button) + PositionText(position) + " " + std::to_string(clicks));
    }
    void OnMouseDown(int32_t button, uint32_t, const Point& position) override {
        Note("mouse down " + std::to_string(button) + PositionText(position));
    }
    void OnMouseUp(int32_t button, uint32_t, const Point& position) override {
        Note("mouse up " + std::to_string(button) + PositionText(position));
    }
    void OnMouseDrag(int32_t button, uint32_t, const Point& position) override {
        Note("mouse drag " + std::to_string(button) + PositionText(position));
    }
    void OnMouseWheel(uint32_t, const Point& position, int32_t delta) override {
        Note("mouse wheel" + PositionText(position) + " " + std::to_string(delta));
    }
};

class TouchRecorder final : public Recorder<ITouchEventListener> {
public:
    using Recorder::Recorder;
    // Only the size of the list is kept, so an entry tells how many touches the call carried but
    // not where they were.
    void OnTouchesBegan(const TouchList& touches, const TouchEvent&) override {
        Note("touches began " + std::to_string(touches.size()));
    }
    void OnTouchesMoved(const TouchList& touches, const TouchEvent&) override {
        Note("touches moved " + std::to_string(touches.size()));
    }
    void OnTouchesEnded(const TouchList& touches, const TouchEvent&) override {
        Note("touches ended " + std::to_string(touches.size()));
    }
    void OnTouchesCancelled(const TouchList& touches, const TouchEvent&) override {
        Note("touches cancelled " + std::to_string(touches.size()));
    }
};

class GestureRecorder final : public Recorder<IGestureEventListener> {
public:
    using Recorder::Recorder;
    void OnGestureBegan(const GestureEvent&) override { Note("gesture began"); }
    void OnGestureEnded(const GestureEvent&) override { Note("gesture ended"); }
    void OnGesture(const GestureEvent& event) override { Note("gesture " + std::to_string(event.kind)); }
};

class KeyboardRecorder final : public Recorder<IVirtualKeyboardListener> {
public:
    using Recorder::Recorder;
    // The strings are joined by single spaces without quotes, so an empty first string leaves two
    // spaces after "show" and an empty second one leaves a space at the end.
    void OnVirtualKeyboardShow(const std::string& first, const std::string& second) override {
        Note("keyboard show " + first + " " + second);
    }
    void OnVirtualKeyboardHide() override { Note("keyboard hide"); }
};

class GamepadRecorder final : public Recorder<IGamepadEventListener> {
public:
    using Recorder::Recorder;
    // The event is not looked at, so a null pointer is recorded just like a real one.
    void OnGamepadEvent(std::shared_ptr<GamepadEvent>) override { Note("gamepad"); }
};

// Installs one recorder of every kind on a window.
template <typename Window>
void ListenToEverything(Window& window, const std::shared_ptr<Journal>& journal) {
    // No pointer to a recorder is kept here, so each lives only as long as the window holds on to
    // it.
    window.SetWindowListener(std::make_shared<WindowRecorder>(journal));
    window.SetKeyListener(std::make_shared<KeyRecorder>(journal));
    window.SetCharListener(std::make_shared<CharRecorder>(journal));
    window.SetMouseListener(std::make_shared<MouseRecorder>(journal));
    window.SetTouchListener(std::make_shared<TouchRecorder>(journal));
    window.SetGestureListener(std::make_shared<GestureRecorder>(journal));
    window.SetVirtualKeyboardListener(std::make_shared<KeyboardRecorder>(journal));
    window.SetGamepadListener(std::make_shared<GamepadRecorder>(journal));
}

// The leading space is part of the result, so callers append it right after a word or number:
// button 1 at integer coordinates 10 and 20 gives "mouse down 1 10,20".
inline std::string PositionText(const Point& position) {
    return " " + std::to_string(position.x) + "," + std::to_string(position.y);
}

}  // namespace zubo::toolkit::testing
