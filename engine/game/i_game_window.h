#pragma once

#include <cstdint>
#include <memory>

namespace zubo::game {

class IInputHandler;

// The game window as the game object sees it; the client adapts its window to this.
class IGameWindow {
public:
    // The game-ready message: its data is a shared bool, true once the start succeeded.
    static constexpr int32_t kGameReadyMessage = 16;

    virtual ~IGameWindow() = default;
    // The system window the renderer draws into.
    virtual void* GetHandle() = 0;
    // Delivers the queued input events; once per logic frame.
    virtual void Update() = 0;
    virtual void GetClientSize(int32_t* width, int32_t* height) = 0;
    // Any thread: the window's thread receives it with its data.
    virtual void PostUserMessage(int32_t kind, std::shared_ptr<void> data) = 0;
    // The game's frame loop drives the window from now on.
    virtual void SetGameDriven() = 0;
    // The handler becomes the window's key, mouse, touch, gesture, virtual-keyboard, character and
    // game-pad listener.
    virtual void SetInputHandler(std::shared_ptr<IInputHandler> handler) = 0;
};

}  // namespace zubo::game
