/*
 * Brings up the one window, pumps its messages and takes it down again, calling the plug-ins
 * through PluginManager at each stage. RunMainLoop keeps the description and the manager in two
 * globals, because Windows calls MainWndProc without them. The pre-create hooks run first, then
 * the class, the window and the loop; the quit hooks close a normal end and a failed start alike.
 * Each loop pass holds the manager's lock from start to end.
 */
#include "engine/zbwin32/main_loop.h"

#include <exception>

#include "engine/zbwin32/app_desc.h"
#include "engine/zbwin32/host_log.h"
#include "engine/utils/exception_handlers.h"
#include "engine/zbwin32/plugin_manager.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_windows.h"

namespace zubo::win32 {

namespace {

const AppDesc* g_desc = nullptr;
PluginManager* g_manager = nullptr;

// Call this only inside a catch block: the bare throw raises the current exception again to sort
// it by type, and with none active it would end in std::terminate.
void LogStartupFailure(const char* hook) {
    try {
        throw;
    } catch (const std::exception& failure) {
        HostLog("%s", failure.what());
    } catch (...) {
        HostLog("Start-up failed in %s", hook);
    }
}

// A start that failed after the plug-ins began ends through their quit hooks all the same.
int EndWithoutLoop(const AppDesc& desc, PluginManager& manager) {
    // The quit hooks run under the loop lock, as they do after the loop, so an immediate
    // registration from one is refused here too.
    manager.Lock();
    manager.Shutdown(desc, nullptr);
    manager.Unlock();
    return -1;
}

}  // namespace

int RunMainLoop(const AppDesc& desc) { return RunMainLoop(desc, PluginManager::Instance()); }

int RunMainLoop(const AppDesc& desc, PluginManager& manager) {
    using namespace winapi;
    // Both are set before the window exists, since CreateWindowExA sends WM_CREATE to MainWndProc
    // before it returns.
    g_desc = &desc;
    g_manager = &manager;

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &MainWndProc;
    windowClass.hInstance = desc.instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kMainWindowClass;
    DWORD style = desc.resizable ? kResizableMainWindowStyle : kMainWindowStyle;
    RECT rect{desc.x, desc.y, desc.x + desc.width, desc.y + desc.height};

    // SIGTERM and SIGINT end the program as a closed window does.
    zubo::common::SetQuitOnSignal(true);
    // A failure thrown by a start-up hook ends the program with its message.
    try {
        manager.PreCreate(desc, &windowClass, &style, &rect);
    } catch (...) {
        LogStartupFailure("the pre-create hook");
        return EndWithoutLoop(desc, manager);
    }
    if (RegisterClassExA(&windowClass) == 0) {
        HostLog("Failed to register window class");
        return EndWithoutLoop(desc, manager);
    }
    // Until here rect is the client area: 800 by 600 at (100, 100) is {100, 100, 900, 700}. The
    // frame is added after the hooks, which may change style and rect.
    AdjustWindowRectEx(&rect, style, 0, 0);
    const HWND window =
        CreateWindowExA(0, kMainWindowClass, desc.title, style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, desc.instance, nullptr);
    if (window == nullptr) {
        HostLog("Failed to create win32 window.");
        return EndWithoutLoop(desc, manager);
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    for (;;) {
        manager.Lock();
        if (zubo::common::TakeQuitSignal() != 0) {
            PostQuitMessage(0);
        }
        MSG message{};
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
            if (message.message == WM_QUIT) {
                // Leaves with the lock held, so Shutdown runs under it and the Unlock that follows
                // is the matching one.
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            // A pass handles one message or one idle step, so three queued messages take three
            // passes before Tick runs.
            manager.Tick(desc, window);
        }
        manager.Unlock();
    }
    manager.Shutdown(desc, window);
    manager.Unlock();
    DestroyWindow(window);
    UnregisterClassA(kMainWindowClass, desc.instance);
    return 0;
}

winapi::LRESULT MainWndProc(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam) {
    using namespace winapi;
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (g_manager == nullptr || g_desc == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    bool handled = false;
    if (message == WM_CREATE) {
        // A failure thrown while the engine starts on WM_CREATE fails the window's creation.
        try {
            handled = g_manager->WndProc(*g_desc, window, message, wParam, lParam);
        } catch (...) {
            LogStartupFailure("WM_CREATE");
            // On -1 CreateWindowExA returns null, which sends RunMainLoop down its failed-window
            // branch.
            return -1;
        }
    } else {
        handled = g_manager->WndProc(*g_desc, window, message, wParam, lParam);
    }
    return handled ? 0 : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace zubo::win32
