#include "engine/client/zubo_plugin.h"

#include "engine/client/win32_app.h"
#include "engine/zbwin32/app_desc.h"

namespace zubo::client {

// Until the client object exists the plug-in holds the application object alone. The client
// joins at the marked places: it is made in the pre-create hook, hands the application its
// event listener, starts on the application-created event and lets its game window set the
// rectangle; its window then takes every message, starts the game on WM_CREATE and runs a
// frame on each idle pass, and its listener ends the program in the quit hook.

void ZuboPlugin::OnPreCreate(const win32::AppDesc& desc, winapi::WNDCLASSEXA* windowClass, winapi::DWORD* style,
                             winapi::RECT* rect) {
    app = std::make_shared<toolkit::Win32App>(desc.commandLine, desc.instance);
    // Client: made here; listener given to the application; application-created event;
    // the game window's pre-create step with the class, the style and the rectangle.
}

bool ZuboPlugin::WndProc(const win32::AppDesc& desc, winapi::HWND window, winapi::UINT message,
                         winapi::WPARAM wParam, winapi::LPARAM lParam) {
    // Client: the game window binds on WM_CREATE (then the window-created event) and
    // handles every other message; without it nothing is handled here.
    return false;
}

void ZuboPlugin::OnIdle(const win32::AppDesc& desc, winapi::HWND window) {
    // Client: the game window's listener runs one frame.
}

void ZuboPlugin::OnQuit(const win32::AppDesc& desc, winapi::HWND window) {
    // Client: the application-exiting event, then the client's shut-down.
}

}  // namespace zubo::client
