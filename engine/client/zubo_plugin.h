#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/zbwin32/i_plugin.h"

namespace zubo::game {
class Game;
}
namespace zubo::toolkit {
class IAppEventListener;
class Win32App;
}  // namespace zubo::toolkit

namespace zubo::client {

class Client2;

// The engine's host plug-in, "Zubo": where the engine meets the host loop. Its pre-create hook
// makes the client's listener and the application object and starts the client; the client's
// game window then takes every message, starts the game on WM_CREATE and runs a frame on each
// idle pass, and the quit hook ends the program.
class ZuboPlugin final : public win32::IPlugin {
public:
    static constexpr const char* kName = "Zubo";

    using ClientAccess = Client2& (*)();
    using GameAccess = game::Game& (*)();

    // The process's client and game.
    ZuboPlugin();
    // Each reached on first need.
    ZuboPlugin(ClientAccess clientAccess, GameAccess gameAccess);
    ~ZuboPlugin() override;

    void OnQuit(const win32::AppDesc& desc, winapi::HWND window) override;
    void OnIdle(const win32::AppDesc& desc, winapi::HWND window) override;
    bool WndProc(const win32::AppDesc& desc, winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                 winapi::LPARAM lParam) override;
    void OnMessage(const win32::AppDesc& desc, winapi::HWND window, const char* name, uint32_t param,
                   std::shared_ptr<void> data) override {}
    const char* GetName() override { return kName; }
    void OnPreCreate(const win32::AppDesc& desc, winapi::WNDCLASSEXA* windowClass, winapi::DWORD* style,
                     winapi::RECT* rect) override;

    // Empty until the pre-create hook ran.
    const std::shared_ptr<toolkit::Win32App>& App() const { return app; }
    const std::shared_ptr<toolkit::IAppEventListener>& Listener() const { return listener; }
    // Null until the pre-create hook ran.
    Client2* Client() const { return client; }
    // The process's exit code once the quit hook took the engine down: 0 when the game had
    // started, 1 when it never did (or never began to).
    int32_t ExitCode() const;
    // The running-client limit that turned this start away, 0 when none did.
    int32_t RefusedLimit() const { return refusedLimit; }
    // Why a start beyond the limit ends, in one line.
    static std::string RefusalText(int32_t limit);

private:
    ClientAccess clientAccess;
    GameAccess gameAccess;
    Client2* client = nullptr;
    std::shared_ptr<toolkit::Win32App> app;
    std::shared_ptr<toolkit::IAppEventListener> listener;
    int32_t refusedLimit = 0;
};

}  // namespace zubo::client
