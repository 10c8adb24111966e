#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/client/interface/i_window_listeners.h"

namespace zubo::client {

class Client2;

// The client's receiver of the game window's events: each frame starts in its OnUpdate. Its
// input faces do nothing; the game's input handler takes their place at the game's
// initialisation, and the delegate stays the window-event listener.
class WindowDelegate final : public toolkit::IWindowEventListener,
                             public toolkit::IKeyEventListener,
                             public toolkit::IMouseEventListener,
                             public toolkit::ITouchEventListener,
                             public toolkit::IVirtualKeyboardListener,
                             public toolkit::IGestureEventListener,
                             public toolkit::ICharEventListener {
public:
    static constexpr int32_t kTypeId = 20001;
    // Private message kinds: a new window title (its data a std::string) and the game-ready
    // message (its data a bool).
    static constexpr uintptr_t kTitleMessage = 4;
    static constexpr uintptr_t kGameReadyMessage = 16;

    explicit WindowDelegate(Client2& client) : client(client) {}

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "WindowDelegate"; }

    // The frame: a pending resize, the client's tick, then one step of the game's frame loop
    // once the game has started.
    void OnUpdate(toolkit::ZuboWindow* window) override;
    void OnWindowMove(toolkit::ZuboWindow* window, int32_t x, int32_t y) override {}
    void OnWindowResize(toolkit::ZuboWindow* window, int32_t width, int32_t height) override;
    void OnWindowRestore(toolkit::ZuboWindow* window) override {}
    void OnWindowMinimize(toolkit::ZuboWindow* window) override {}
    // Messages without their data are dropped.
    void OnUserMessage(toolkit::ZuboWindow* window, uintptr_t kind, std::shared_ptr<void> data) override;
    void OnKillFocus(toolkit::ZuboWindow* window) override;
    void OnSetFocus(toolkit::ZuboWindow* window) override;

    void OnKeyUp(int32_t key, uint32_t modifiers) override {}
    void OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) override {}
    void OnMouseMove(uint32_t modifiers, const toolkit::Point& position) override {}
    void OnMouseClick(int32_t button, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) override {}
    void OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) override {}
    void OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) override {}
    void OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) override {}
    void OnMouseWheel(uint32_t modifiers, const toolkit::Point& position, int32_t delta) override {}
    void OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override {}
    void OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override {}
    void OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override {}
    void OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override {}
    void OnVirtualKeyboardShow(const std::string& first, const std::string& second) override {}
    void OnVirtualKeyboardHide() override {}
    void OnGestureBegan(const toolkit::GestureEvent& event) override {}
    void OnGestureEnded(const toolkit::GestureEvent& event) override {}
    void OnGesture(const toolkit::GestureEvent& event) override {}
    void OnChar(const toolkit::CharEvent& event) override {}

private:
    // The splash goes, and the window takes the game's size, centred on the display.
    void OnGameReady();
    // game.<function>(); nothing without a script host.
    void CallScript(const char* function);

    Client2& client;
};

}  // namespace zubo::client
