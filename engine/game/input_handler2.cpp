/*
 * Offers key, mouse, touch, gesture and character input to an ordered list of layers, stopping at
 * the first layer that takes an event without letting it through. The handlers share one delivery
 * routine, which answers the stopping layer's index or -1. Pointer moves, drags, wheel turns and
 * the start and movement of touches use that index to tell the layers further down that the
 * pointer is gone, and drags and touch moves also remember it as the owner. Virtual-keyboard news
 * reaches the whole list, while game-pad events skip it and go to the game.
 */
#include "engine/game/input_handler2.h"

#include <algorithm>
#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/game/game.h"
#include "engine/client/interface/i_custom_ui.h"
#include "engine/utils/log_front.h"

namespace zubo::game {
namespace {

constexpr int32_t kInputTrace = -10;

// The touch of the list with that id, or null.
const toolkit::Touch* FindTouch(const toolkit::TouchList& touches, std::optional<int32_t> id) {
    // An empty id matches nothing, so callers need not test whether a first touch is being
    // followed. The pointer answered belongs to the list and is good only as long as the list
    // keeps that touch.
    if (!id.has_value())
        return nullptr;
    for (const std::shared_ptr<toolkit::Touch>& touch : touches) {
        if (touch != nullptr && touch->id == *id)
            return touch.get();
    }
    return nullptr;
}

}  // namespace

void* InputHandler2::QueryType(int32_t typeId) {
    // Each listener interface is a separate base with its own place inside the object. The answer
    // is untyped, so it has to be the address of the face asked for and not plain this.
    return foundation::FaceOf<InputHandler2, toolkit::IKeyEventListener, toolkit::IMouseEventListener,
                              toolkit::ITouchEventListener, toolkit::IGestureEventListener,
                              toolkit::IVirtualKeyboardListener, toolkit::ICharEventListener,
                              toolkit::IGamepadEventListener>(this, typeId);
}

void InputHandler2::AddLayer(ICustomUI* layer, bool passing) {
    if (layer == nullptr)
        return;
    // Attaching comes before the duplicate check, so adding a known layer again hands it the new
    // passing value but keeps its place in the order.
    layer->Attach(passing);
    if (std::find(layers.begin(), layers.end(), layer) == layers.end())
        layers.push_back(layer);
}

template <typename Offer>
int32_t InputHandler2::Deliver(const char* operation, Offer offer) {
    // Indexes, not iterators: a layer may add layers while it handles the event.
    for (size_t i = 0; i < layers.size(); ++i) {
        ICustomUI* layer = layers[i];
        bool taken = offer(*layer);
        if (operation != nullptr)
            common::LogMessage(kInputTrace, "InputHandler::%s() name: %s, handle: %d.\n", operation, layer->GetName(),
                               taken ? 1 : 0);
        // Taking the event is not enough to stop it. With layers 0, 1 and 2, if 0 takes it but is
        // pass-through and 1 takes it and is not, the answer is 1 and layer 2 is not offered the
        // event.
        if (taken && !layer->IsPassThrough())
            return static_cast<int32_t>(i);
    }
    return -1;
}

void InputHandler2::TakePointerBelow(int32_t stopper, const toolkit::Point& position) {
    // The test must come before the cast: -1 turned into size_t and raised by one wraps to 0, and
    // the loop would then tell the whole list about an event that nothing stopped.
    if (stopper < 0)
        return;
    for (size_t i = static_cast<size_t>(stopper) + 1; i < layers.size(); ++i)
        layers[i]->OnPointerTaken(position);
}

bool InputHandler2::IsUiLayer(int32_t index) const {
    if (index < 0)
        return false;
    // The index is not checked against the upper end. Callers pass what Deliver just answered, and
    // it still fits because AddLayer only appends.
    const char* name = layers[static_cast<size_t>(index)]->GetName();
    return name != nullptr && std::strcmp(name, kUiLayerName) == 0;
}

void InputHandler2::OnKeyUp(int32_t key, uint32_t modifiers) {
    Deliver("OnKeyUp", [&](ICustomUI& layer) { return layer.OnKeyUp(key, modifiers); });
}

void InputHandler2::OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) {
    Deliver("OnKeyDown", [&](ICustomUI& layer) { return layer.OnKeyDown(key, modifiers, repeat); });
}

void InputHandler2::OnData(uint32_t message, const void* data, size_t bytes) {
    // Without an operation name the delivery writes no trace lines; OnChar does the same.
    Deliver(nullptr, [&](ICustomUI& layer) { return layer.OnData(message, data, bytes); });
}

void InputHandler2::OnMouseMove(uint32_t modifiers, const toolkit::Point& position) {
    int32_t stopper = Deliver("OnMouseMove", [&](ICustomUI& layer) { return layer.OnMouseMove(modifiers, position); });
    TakePointerBelow(stopper, position);
}

void InputHandler2::OnMouseClick(int32_t button, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) {
    Deliver("OnMouseClick", [&](ICustomUI& layer) { return layer.OnMouseClick(button, modifiers, position, clicks); });
}

void InputHandler2::OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    Deliver("OnMouseDown", [&](ICustomUI& layer) { return layer.OnMouseDown(button, modifiers, position); });
}

void InputHandler2::OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    Deliver("OnMouseUp", [&](ICustomUI& layer) { return layer.OnMouseUp(button, modifiers, position); });
}

void InputHandler2::OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) {
    int32_t stopper =
        Deliver("OnMouseDrag", [&](ICustomUI& layer) { return layer.OnMouseDrag(button, modifiers, position); });
    // Only a layer that stops the drag takes it over.
    if (stopper < 0)
        return;
    // If layer 2 owned the drag and layer 0 now stops it, layer 2 first hears OnMouseDragLost,
    // then 0 becomes the owner, and layers 1 and 2 hear OnPointerTaken. The previous owner must be
    // told before its index is overwritten.
    if (dragOwner >= 0 && dragOwner != stopper && static_cast<size_t>(dragOwner) < layers.size())
        layers[static_cast<size_t>(dragOwner)]->OnMouseDragLost(button, modifiers, position);
    dragOwner = stopper;
    TakePointerBelow(stopper, position);
}

void InputHandler2::OnMouseWheel(uint32_t modifiers, const toolkit::Point& position, int32_t delta) {
    int32_t stopper =
        Deliver("OnMouseWheel", [&](ICustomUI& layer) { return layer.OnMouseWheel(modifiers, position, delta); });
    TakePointerBelow(stopper, position);
}

void InputHandler2::OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    // Only a touch reported alone becomes the followed one; a list of several leaves the earlier
    // id as it was. The id is stored before delivery, so it is already current while the layers
    // handle the event.
    bool single = touches.size() == 1 && touches.front() != nullptr;
    if (single)
        firstTouchId = touches.front()->id;
    int32_t stopper = Deliver("OnTouchesBegan", [&](ICustomUI& layer) { return layer.OnTouchesBegan(touches, event); });
    if (stopper < 0)
        return;
    if (single)
        TakePointerBelow(stopper, touches.front()->position);
    if (IsUiLayer(stopper))
        uiCaptured = true;
}

void InputHandler2::OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    int32_t stopper = Deliver("OnTouchesMoved", [&](ICustomUI& layer) { return layer.OnTouchesMoved(touches, event); });
    if (stopper < 0)
        return;
    // Ownership moves as it does for a drag, but only a move that some layer stops can change it.
    if (touchOwner >= 0 && touchOwner != stopper && static_cast<size_t>(touchOwner) < layers.size())
        layers[static_cast<size_t>(touchOwner)]->OnTouchesLost(touches, event);
    touchOwner = stopper;
    // A move that does not include the followed finger still changes the owner, but the layers
    // below hear nothing, since there is no single position to report.
    if (const toolkit::Touch* first = FindTouch(touches, firstTouchId))
        TakePointerBelow(stopper, first->position);
}

void InputHandler2::OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    // The followed id is dropped only when that very finger is among the ended ones; lifting
    // another finger keeps it.
    if (FindTouch(touches, firstTouchId) != nullptr)
        firstTouchId.reset();
    int32_t stopper = Deliver("OnTouchesEnded", [&](ICustomUI& layer) { return layer.OnTouchesEnded(touches, event); });
    if (IsUiLayer(stopper))
        uiCaptured = false;
}

void InputHandler2::OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) {
    firstTouchId.reset();
    int32_t stopper =
        Deliver("OnTouchesCancelled", [&](ICustomUI& layer) { return layer.OnTouchesCancelled(touches, event); });
    if (IsUiLayer(stopper))
        uiCaptured = false;
}

void InputHandler2::OnGestureBegan(const toolkit::GestureEvent& event) {
    Deliver("OnGestureBegan", [&](ICustomUI& layer) { return layer.OnGestureBegan(event); });
}

void InputHandler2::OnGestureEnded(const toolkit::GestureEvent& event) {
    Deliver("OnGestureEnded", [&](ICustomUI& layer) { return layer.OnGestureEnded(event); });
}

void InputHandler2::OnGesture(const toolkit::GestureEvent& event) {
    Deliver("OnGesture", [&](ICustomUI& layer) { return layer.OnGesture(event); });
}

void InputHandler2::OnVirtualKeyboardShow(const std::string& first, const std::string& second) {
    // The layers have no say in stopping this, and the size is read again on each turn, so a layer
    // added during the loop is told too.
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i]->OnVirtualKeyboardShow(first, second);
}

void InputHandler2::OnVirtualKeyboardHide() {
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i]->OnVirtualKeyboardHide();
}

void InputHandler2::OnChar(const toolkit::CharEvent& event) {
    Deliver(nullptr, [&](ICustomUI& layer) { return layer.OnChar(event); });
}

void InputHandler2::OnGamepadEvent(std::shared_ptr<toolkit::GamepadEvent> event) {
    Game* game = Game::GetGame();
    if (game != nullptr && event != nullptr) {
        game->OnGamepadEvent(*event);
    }
}

}  // namespace zubo::game
