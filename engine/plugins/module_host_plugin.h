#pragma once

#include <memory>

#include "engine/zbwin32/i_plugin.h"

namespace zubo::plugins {

// The host side of a platform-service module whose work needs nothing of the main loop: every hook
// does nothing, a queued message's data is dropped. The live-stream player's plug-in is one.
class ModuleHostPlugin final : public win32::IPlugin {
public:
    explicit ModuleHostPlugin(const char* name) : name(name) {}

    void OnQuit(const win32::AppDesc& desc, winapi::HWND window) override {}
    void OnIdle(const win32::AppDesc& desc, winapi::HWND window) override {}
    bool WndProc(const win32::AppDesc& desc, winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                 winapi::LPARAM lParam) override {
        return false;
    }
    void OnMessage(const win32::AppDesc& desc, winapi::HWND window, const char* message, uint32_t param,
                   std::shared_ptr<void> data) override {}
    const char* GetName() override { return name; }

private:
    const char* name;
};

}  // namespace zubo::plugins
