/*
 * Creates a system window around a Win32Window and feeds it messages. The constructor prepares the
 * game window, creates the system window and lets Procedure bind the two during WM_CREATE; from
 * then on Procedure finds the game window by its handle. PumpUntil drives both the message queue
 * and the game's Update.
 */
#include "tests/engine/client/game_window_host.h"

#include <chrono>
#include <thread>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_windows.h"
#include "tests/support/x_display.h"

namespace zubo::toolkit::testing {

namespace {

constexpr const char* kHostClass = "GameWindowTestHost";
Win32Window* g_binding = nullptr;

}  // namespace

GameWindowHost::GameWindowHost(const WindowDesc& desc) : game(std::make_unique<Win32Window>()) {
    using namespace winapi;
    game->Init(desc);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kHostClass;
    RegisterClassExA(&windowClass);
    DWORD style = 0x86CA0000;
    RECT rect{};
    game->PreCreate(&windowClass, &style, &rect);
    AdjustWindowRectEx(&rect, style, 0, 0);
    // CreateWindowExA sends WM_CREATE before it returns, so the pointer has to be set first; the
    // handle does not lead to the game window until Bind has run.
    g_binding = game.get();
    CreateWindowExA(0, kHostClass, desc.title != nullptr ? desc.title : "game-window", style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    g_binding = nullptr;
    ShowWindow(game->Handle(), SW_SHOW);
}

GameWindowHost::~GameWindowHost() { game->Destroy(); }

bool GameWindowHost::PumpUntil(const std::function<bool()>& done) {
    return zubo::testing::WaitFor(done, [this] {
        winapi::MSG message{};
        bool any = false;
        while (winapi::PeekMessageA(&message, nullptr, 0, 0, winapi::PM_REMOVE) != 0) {
            any = true;
            winapi::TranslateMessage(&message);
            winapi::DispatchMessageA(&message);
        }
        game->Update();
        // Sleeping just on an idle round keeps a burst of messages moving without spinning the
        // processor while waiting.
        if (!any) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

winapi::LRESULT GameWindowHost::Procedure(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                                          winapi::LPARAM lParam) {
    if (message == winapi::WM_CREATE && g_binding != nullptr) {
        g_binding->Bind(window);
        return 0;
    }
    Win32Window* game = Win32Window::FromHandle(window);
    // A nonzero answer means the game window took the message. The default procedure gets the
    // rest, including messages sent before WM_CREATE, when nothing is bound yet.
    if (game != nullptr && game->HandleMessage(message, wParam, lParam) != 0) {
        return 0;
    }
    return winapi::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace zubo::toolkit::testing
