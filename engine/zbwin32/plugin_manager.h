#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_types.h"

namespace zubo::win32 {

struct AppDesc;
class IPlugin;

// The host plug-ins and the host's message queue. Every walk over the plug-ins goes in the
// byte-wise order of their names, so "Zubo" comes before any lower-case name.
class PluginManager {
public:
    struct HostMessage {
        std::string name;
        uint32_t param = 0;
        std::shared_ptr<void> data;
    };

    // The process-wide manager the host loop uses.
    static PluginManager& Instance();

    PluginManager() = default;
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // Immediate registration happens under the loop lock and refuses a name already taken;
    // delayed registration may come from any thread and is admitted at the next idle pass.
    // Immediate registration from inside a loop pass (which holds the lock) is refused.
    bool RegisterPlugin(const char* name, std::shared_ptr<IPlugin> plugin, bool delayed);
    // From any thread: delivered to every plug-in at the next idle pass.
    void PostHostMessage(const char* name, uint32_t param, std::shared_ptr<void> data);

    // Used by the host loop and its window procedure.
    void PreCreate(const AppDesc& desc, winapi::WNDCLASSEXA* windowClass, winapi::DWORD* style, winapi::RECT* rect);
    void Tick(const AppDesc& desc, winapi::HWND window);
    void Shutdown(const AppDesc& desc, winapi::HWND window);
    bool WndProc(const AppDesc& desc, winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                 winapi::LPARAM lParam);
    void Lock();
    void Unlock();

private:
    using PluginMap = std::map<std::string, std::shared_ptr<IPlugin>>;

    bool HeldByCaller() const { return loopOwner.load() == std::this_thread::get_id(); }

    std::mutex loopLock;
    std::atomic<std::thread::id> loopOwner{};
    PluginMap plugins;
    std::mutex queueLock;
    std::vector<HostMessage> pending;
    std::vector<HostMessage> delivering;
    std::mutex delayedLock;
    PluginMap delayed;
};

}  // namespace zubo::win32
