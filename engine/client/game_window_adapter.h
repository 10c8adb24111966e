#pragma once

#include <cstdint>
#include <memory>

#include "engine/game/i_game_window.h"

namespace zubo::toolkit {
class Win32Window;
}

namespace zubo::client {

// The client's game window as the game object sees it.
class GameWindowAdapter final : public game::IGameWindow {
public:
    // Holds the window, which thus outlives the game's use of it.
    explicit GameWindowAdapter(std::shared_ptr<toolkit::Win32Window> window) : window(std::move(window)) {}

    void* GetHandle() override;
    void Update() override;
    void GetClientSize(int32_t* width, int32_t* height) override;
    void PostUserMessage(int32_t kind, std::shared_ptr<void> data) override;
    // Input events wait for the game's logic frame.
    void SetGameDriven() override;
    void SetInputHandler(std::shared_ptr<game::IInputHandler> handler) override;

private:
    std::shared_ptr<toolkit::Win32Window> window;
};

}  // namespace zubo::client
