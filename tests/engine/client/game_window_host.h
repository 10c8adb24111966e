#pragma once

#include <functional>
#include <memory>

#include "engine/client/win32_window.h"
#include "platform/win32/win32_types.h"

namespace zubo::toolkit::testing {

// A host window for a game window, as the engine plug-in hosts it: the game window binds on
// WM_CREATE and handles every other message.
class GameWindowHost {
public:
    explicit GameWindowHost(const WindowDesc& desc);
    ~GameWindowHost();

    Win32Window& Game() { return *game; }
    winapi::HWND Handle() const { return game->Handle(); }
    // Dispatches messages and updates the game window until done answers true (ten seconds at most).
    bool PumpUntil(const std::function<bool()>& done);

private:
    static winapi::LRESULT Procedure(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                                     winapi::LPARAM lParam);

    std::unique_ptr<Win32Window> game;
};

}  // namespace zubo::toolkit::testing
