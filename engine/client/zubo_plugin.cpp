#include "engine/client/zubo_plugin.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/client/client2.h"
#include "engine/client/client2_listener.h"
#include "engine/client/client_game.h"
#include "engine/client/interface/i_window_listeners.h"
#include "engine/client/win32_app.h"
#include "engine/client/win32_window.h"
#include "engine/zbwin32/app_desc.h"
#include "platform/win32/win32_constants.h"

namespace zubo::client {

ZuboPlugin::ZuboPlugin() : ZuboPlugin(&Client2::Instance, &GetClientGame) {}

ZuboPlugin::ZuboPlugin(ClientAccess clientAccess, GameAccess gameAccess)
    : clientAccess(clientAccess), gameAccess(gameAccess) {}

ZuboPlugin::~ZuboPlugin() = default;

void ZuboPlugin::OnPreCreate(const win32::AppDesc& desc, winapi::WNDCLASSEXA* windowClass, winapi::DWORD* style,
                             winapi::RECT* rect) {
    client = &clientAccess();
    listener = std::make_shared<Client2Listener>(*client, gameAccess());
    app = std::make_shared<toolkit::Win32App>(desc.commandLine, desc.instance);
    app->SetListener(listener);
    listener->OnAppCreated(app.get());
    toolkit::Win32Window* window = client->GetWindow();
    // The window's saved geometry replaces the rectangle. Too many running clients end the start
    // here: the host takes the engine down and the program ends as a failed start.
    if (window != nullptr && !window->PreCreate(windowClass, style, rect)) {
        refusedLimit = window->ClientLimit();
        throw std::runtime_error(RefusalText(refusedLimit));
    }
}

std::string ZuboPlugin::RefusalText(int32_t limit) {
    return "client/WindowLimitcount allows " + std::to_string(limit) + " running client" + (limit == 1 ? "" : "s") +
           " of this game, and as many run already";
}

bool ZuboPlugin::WndProc(const win32::AppDesc& desc, winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                         winapi::LPARAM lParam) {
    toolkit::Win32Window* gameWindow = client != nullptr ? client->GetWindow() : nullptr;
    if (gameWindow == nullptr) {
        return false;
    }
    if (message == winapi::WM_CREATE) {
        gameWindow->Bind(window);
        listener->OnWindowCreated(app.get());
        return false;
    }
    return gameWindow->HandleMessage(message, wParam, lParam) != 0;
}

void ZuboPlugin::OnIdle(const win32::AppDesc& desc, winapi::HWND window) {
    toolkit::Win32Window* gameWindow = client != nullptr ? client->GetWindow() : nullptr;
    if (gameWindow == nullptr) {
        return;
    }
    if (const std::shared_ptr<toolkit::IWindowEventListener> frame = gameWindow->GetWindowListener()) {
        frame->OnUpdate(gameWindow);
    }
}

void ZuboPlugin::OnQuit(const win32::AppDesc& desc, winapi::HWND window) {
    if (listener != nullptr && app != nullptr) {
        listener->OnAppExiting(app.get());
    }
    if (client != nullptr) {
        client->Shutdown();
    }
}

int32_t ZuboPlugin::ExitCode() const {
    const std::optional<int32_t> code = client != nullptr ? client->ExitCode() : std::nullopt;
    return code.value_or(1);
}

}  // namespace zubo::client
