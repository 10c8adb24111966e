#pragma once

#include <memory>

#include "engine/zbwin32/i_plugin.h"

namespace zubo::toolkit {
class Win32App;
}

namespace zubo::client {

// The engine's host plug-in, "Zubo": where the engine meets the host loop.
class ZuboPlugin final : public win32::IPlugin {
public:
    static constexpr const char* kName = "Zubo";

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

private:
    std::shared_ptr<toolkit::Win32App> app;
};

}  // namespace zubo::client
