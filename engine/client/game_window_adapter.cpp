/*
 * Forwards the game's window calls to the Win32Window it shares, converting arguments where the
 * two sides differ.
 */
#include "engine/client/game_window_adapter.h"

#include "engine/client/win32_window.h"
#include "engine/game/i_input_handler.h"

namespace zubo::client {

void* GameWindowAdapter::GetHandle() { return window->Handle(); }

void GameWindowAdapter::Update() { window->Update(); }

void GameWindowAdapter::GetClientSize(int32_t* width, int32_t* height) {
    const toolkit::WindowSize size = window->CurrentSize();
    // Either pointer may be null when the caller wants just one side.
    if (width != nullptr) {
        *width = size.width;
    }
    if (height != nullptr) {
        *height = size.height;
    }
}

void GameWindowAdapter::PostUserMessage(int32_t kind, std::shared_ptr<void> data) {
    // The kind travels as the message's WPARAM, and this reference to the data is given up to the
    // window.
    window->PostUserMessage(static_cast<winapi::WPARAM>(kind), std::move(data));
}

void GameWindowAdapter::SetGameDriven() { window->SetQueueEvents(true); }

void GameWindowAdapter::SetInputHandler(std::shared_ptr<game::IInputHandler> handler) {
    window->SetKeyListener(handler);
    window->SetMouseListener(handler);
    window->SetTouchListener(handler);
    window->SetGestureListener(handler);
    window->SetVirtualKeyboardListener(handler);
    window->SetCharListener(handler);
    // One handler serves all seven kinds of input. This call moves the pointer away, so it must
    // stay last.
    window->SetGamepadListener(std::move(handler));
}

}  // namespace zubo::client
