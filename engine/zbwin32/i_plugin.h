#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32/win32_types.h"

namespace zubo::win32 {

struct AppDesc;

// A host plug-in: everything the host loop drives goes through these hooks.
class IPlugin {
public:
    virtual ~IPlugin() = default;
    // The loop has ended; called once.
    virtual void OnQuit(const AppDesc& desc, winapi::HWND window) = 0;
    // Once per idle pass of the loop.
    virtual void OnIdle(const AppDesc& desc, winapi::HWND window) = 0;
    // Every window message but WM_DESTROY; true means handled.
    virtual bool WndProc(const AppDesc& desc, winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                         winapi::LPARAM lParam) = 0;
    // A queued host message.
    virtual void OnMessage(const AppDesc& desc, winapi::HWND window, const char* name, uint32_t param,
                           std::shared_ptr<void> data) = 0;
    // The plug-in's unique name.
    virtual const char* GetName() = 0;
    // Before the window class is registered; may change the class, the style and the rectangle.
    virtual void OnPreCreate(const AppDesc& desc, winapi::WNDCLASSEXA* windowClass, winapi::DWORD* style,
                             winapi::RECT* rect) {}
};

}  // namespace zubo::win32
