#pragma once

#include "platform/win32/win32_types.h"

namespace zubo::win32 {

struct AppDesc;
class PluginManager;

inline constexpr const char* kMainWindowClass = "Win32Window";
inline constexpr winapi::DWORD kMainWindowStyle = 0x86CA0000;
inline constexpr winapi::DWORD kResizableMainWindowStyle = 0x86CF0000;

// Creates the one top-level window, pumps its messages and runs the plug-ins' idle step
// whenever the queue is empty, until WM_QUIT, which a first SIGTERM or SIGINT also posts. 0
// after a normal end; -1 when the class or the window could not be made or a start-up hook
// failed, which runs the plug-ins' quit hooks (with no window) before it returns.
int RunMainLoop(const AppDesc& desc);
// The same with the given manager.
int RunMainLoop(const AppDesc& desc, PluginManager& manager);

winapi::LRESULT MainWndProc(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam);

}  // namespace zubo::win32
