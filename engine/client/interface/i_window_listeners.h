/*
 * Declares the interfaces through which the game window hands its events and the results of its
 * modal helpers to other code. The listeners derive from foundation::IBase and are split by kind
 * of input, so a class implements just the kinds it wants. The callbacks at the end are plain
 * classes without a type id, each with a single result method.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/client/interface/input_events.h"
#include "engine/utils/i_base.h"

namespace zubo::toolkit {

class ZuboWindow;

class IWindowEventListener : public foundation::IBase {
public:
    // The type ids have to stay distinct from one another and from those of the event classes in
    // input_events.h, since QueryType tells types apart by this number alone.
    static constexpr int32_t kTypeId = 6004;
    // Once per frame.
    virtual void OnUpdate(ZuboWindow* window) = 0;
    virtual void OnWindowMove(ZuboWindow* window, int32_t x, int32_t y) = 0;
    virtual void OnWindowResize(ZuboWindow* window, int32_t width, int32_t height) = 0;
    virtual void OnWindowRestore(ZuboWindow* window) = 0;
    virtual void OnWindowMinimize(ZuboWindow* window) = 0;
    // The data arrives without its type, so sender and listener have to agree on what it points to
    // before it is cast. The shared pointer keeps it alive for as long as the listener holds a
    // copy.
    virtual void OnUserMessage(ZuboWindow* window, uintptr_t wParam, std::shared_ptr<void> data) = 0;
    virtual void OnKillFocus(ZuboWindow* window) = 0;
    virtual void OnSetFocus(ZuboWindow* window) = 0;
};

class IKeyEventListener : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6005;
    virtual void OnKeyUp(int32_t key, uint32_t modifiers) = 0;
    virtual void OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) = 0;
    // Has an empty body, unlike the two key methods, so a listener without interest in raw data
    // need not override it.
    virtual void OnData(uint32_t message, const void* data, size_t bytes) {}
};

class ICharEventListener : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6038;
    // One call is not always one character: U+1F600 can come as the two UTF-16 units 0xD83D and
    // 0xDE00, which the listener has to join.
    virtual void OnChar(const CharEvent& event) = 0;
};

class IMouseEventListener : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6006;
    // A move without a button.
    virtual void OnMouseMove(uint32_t modifiers, const Point& position) = 0;
    virtual void OnMouseClick(int32_t button, uint32_t modifiers, const Point& position, int32_t clicks) = 0;
    virtual void OnMouseDown(int32_t button, uint32_t modifiers, const Point& position) = 0;
    virtual void OnMouseUp(int32_t button, uint32_t modifiers, const Point& position) = 0;
    virtual void OnMouseDrag(int32_t button, uint32_t modifiers, const Point& position) = 0;
    // The delta counts 120 per notch, so two notches in one event give 240.
    virtual void OnMouseWheel(uint32_t modifiers, const Point& position, int32_t delta) = 0;
};

class ITouchEventListener : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6007;
    // The list holds shared pointers: a listener that keeps one keeps that Touch alive after the
    // call, while the references themselves should not be stored.
    virtual void OnTouchesBegan(const TouchList& touches, const TouchEvent& event) = 0;
    virtual void OnTouchesMoved(const TouchList& touches, const TouchEvent& event) = 0;
    virtual void OnTouchesEnded(const TouchList& touches, const TouchEvent& event) = 0;
    virtual void OnTouchesCancelled(const TouchList& touches, const TouchEvent& event) = 0;
};

class IGestureEventListener : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6034;
    virtual void OnGestureBegan(const GestureEvent& event) = 0;
    virtual void OnGestureEnded(const GestureEvent& event) = 0;
    virtual void OnGesture(const GestureEvent& event) = 0;
};

class IVirtualKeyboardListener : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6035;
    virtual void OnVirtualKeyboardShow(const std::string& first, const std::string& second) = 0;
    virtual void OnVirtualKeyboardHide() = 0;
};

class IGamepadEventListener : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6040;
    // Passed as a shared pointer by value, so a listener can keep the event beyond the call
    // without copying it.
    virtual void OnGamepadEvent(std::shared_ptr<GamepadEvent> event) = 0;
};

// Results of the window's modal helpers.
class MessageBoxCallback {
public:
    virtual ~MessageBoxCallback() = default;
    virtual void OnResult(int32_t result) = 0;
};

class InputFinishCallback {
public:
    virtual ~InputFinishCallback() = default;
    // UTF-8.
    virtual void OnInputFinished(const char* text) = 0;
};

// ImagePicker::Deliver makes this call after the worker has ended, with an ImagePicker::Status as
// status. Both paths point into the picker's own strings, which the next Pick clears, so copy them
// to keep them. A picture that was not asked for has an empty path and a size of 0 x 0.
class PickImageCallback {
public:
    virtual ~PickImageCallback() = default;
    virtual void OnPicked(int32_t status, uint32_t sourceWidth, uint32_t sourceHeight, const char* savePath,
                          uint32_t savedWidth, uint32_t savedHeight, const char* cropSavePath, uint32_t croppedWidth,
                          uint32_t croppedHeight) = 0;
};

}  // namespace zubo::toolkit
