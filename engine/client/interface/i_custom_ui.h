#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/client/interface/input_events.h"

namespace zubo::game {

// An input layer of the game: the input handler offers every event to its layers in order, and
// the first layer that takes an event without letting it through ends its journey.
class ICustomUI {
public:
    virtual ~ICustomUI() = default;
    // Once per frame.
    virtual void Update() = 0;

    // Each event operation answers true when the layer took the event.
    virtual bool OnKeyUp(int32_t key, uint32_t modifiers) = 0;
    virtual bool OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) = 0;
    virtual bool OnData(uint32_t message, const void* data, size_t size) { return false; }
    virtual bool OnMouseMove(uint32_t modifiers, const toolkit::Point& position) = 0;
    virtual bool OnMouseClick(int32_t button, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) = 0;
    virtual bool OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) = 0;
    virtual bool OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) = 0;
    virtual bool OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) = 0;
    virtual bool OnMouseWheel(uint32_t modifiers, const toolkit::Point& position, int32_t delta) = 0;
    virtual bool OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) = 0;
    virtual bool OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) = 0;
    virtual bool OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) = 0;
    virtual bool OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) = 0;
    virtual bool OnGestureBegan(const toolkit::GestureEvent& event) = 0;
    virtual bool OnGestureEnded(const toolkit::GestureEvent& event) = 0;
    virtual bool OnGesture(const toolkit::GestureEvent& event) = 0;
    virtual bool OnVirtualKeyboardShow(const std::string& first, const std::string& second) = 0;
    virtual bool OnVirtualKeyboardHide() = 0;
    virtual bool OnChar(const toolkit::CharEvent& event) = 0;
    // A layer above took the drag, the touches or the pointer from this one.
    virtual bool OnMouseDragLost(int32_t button, uint32_t modifiers, const toolkit::Point& position) = 0;
    virtual bool OnTouchesLost(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) = 0;
    virtual void OnPointerTaken(const toolkit::Point& position) = 0;

    // The input handler hands the layer its pass-through setting when it adds it.
    virtual void Attach(bool passThrough) = 0;
    // True lets an event the layer took go on to the layers below.
    virtual bool IsPassThrough() const = 0;
    virtual const char* GetName() const = 0;
};

}  // namespace zubo::game
