#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game/i_input_handler.h"

namespace zubo::game {

class ICustomUI;

// The game's listener of every input kind of the window. Each event goes down the input layers
// in the order they were added until a layer takes it without letting it through; the layers
// below hear that the pointer was taken from them. Game-pad events go to the game
// instead. Main thread only.
class InputHandler2 final : public IInputHandler {
public:
    static constexpr int32_t kTypeId = 20101;
    // The layer whose captured touches are remembered.
    static constexpr const char* kUiLayerName = "mirelui";

    // IBase
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "InputHandler2"; }

    // IInputHandler
    void AddLayer(ICustomUI* layer, bool passing) override;

    // IKeyEventListener
    void OnKeyUp(int32_t key, uint32_t modifiers) override;
    void OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) override;
    void OnData(uint32_t message, const void* data, size_t bytes) override;
    // IMouseEventListener
    void OnMouseMove(uint32_t modifiers, const toolkit::Point& position) override;
    void OnMouseClick(int32_t button, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) override;
    void OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    void OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    void OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    void OnMouseWheel(uint32_t modifiers, const toolkit::Point& position, int32_t delta) override;
    // ITouchEventListener
    void OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    void OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    void OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    void OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    // IGestureEventListener
    void OnGestureBegan(const toolkit::GestureEvent& event) override;
    void OnGestureEnded(const toolkit::GestureEvent& event) override;
    void OnGesture(const toolkit::GestureEvent& event) override;
    // IVirtualKeyboardListener: every layer is told.
    void OnVirtualKeyboardShow(const std::string& first, const std::string& second) override;
    void OnVirtualKeyboardHide() override;
    // ICharEventListener
    void OnChar(const toolkit::CharEvent& event) override;
    // IGamepadEventListener
    void OnGamepadEvent(std::shared_ptr<toolkit::GamepadEvent> event) override;

    const std::vector<ICustomUI*>& GetLayers() const { return layers; }
    // -1 while no layer holds them.
    int32_t GetDragOwner() const { return dragOwner; }
    int32_t GetTouchOwner() const { return touchOwner; }
    std::optional<int32_t> GetFirstTouchId() const { return firstTouchId; }
    bool IsUiCaptured() const { return uiCaptured; }

private:
    // Offers the event to the layers from the top, logging each answer when an operation name is
    // given; answers the index of the layer that stopped it, or -1.
    template <typename Offer>
    int32_t Deliver(const char* operation, Offer offer);
    // Tells the layers below the one that stopped an event that the pointer is gone.
    void TakePointerBelow(int32_t stopper, const toolkit::Point& position);
    bool IsUiLayer(int32_t index) const;

    std::vector<ICustomUI*> layers;
    int32_t dragOwner = -1;
    int32_t touchOwner = -1;
    std::optional<int32_t> firstTouchId;
    bool uiCaptured = false;
};

}  // namespace zubo::game
