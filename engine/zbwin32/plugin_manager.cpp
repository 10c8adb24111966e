/*
 * Keeps the plug-ins by name and passes the host loop's events on to them. Other threads reach it
 * through two mailboxes, delayed registrations and posted messages, each with its own mutex, and
 * Tick empties both on the loop's thread. The loop lock guards the plug-in map, and loopOwner
 * records which thread holds it.
 */
#include "engine/zbwin32/plugin_manager.h"

#include "engine/zbwin32/app_desc.h"
#include "engine/zbwin32/host_log.h"
#include "engine/zbwin32/i_plugin.h"

namespace zubo::win32 {

PluginManager& PluginManager::Instance() {
    static PluginManager manager;
    return manager;
}

bool PluginManager::RegisterPlugin(const char* name, std::shared_ptr<IPlugin> plugin, bool delayedAdmission) {
    const std::string key = name != nullptr ? name : "";
    if (delayedAdmission) {
        std::lock_guard<std::mutex> guard(delayedLock);
        // True means only that the request was taken; a clash with a registered name comes to
        // light in Tick.
        delayed.emplace(key, std::move(plugin));
        return true;
    }
    // The loop holds its lock for a whole pass: waiting for it here would never end.
    if (HeldByCaller()) {
        HostLog("Failed to register plugin %s", key.c_str());
        return false;
    }
    std::lock_guard<std::mutex> guard(loopLock);
    if (!plugins.emplace(key, std::move(plugin)).second) {
        HostLog("Failed to register plugin %s", key.c_str());
        return false;
    }
    return true;
}

void PluginManager::PostHostMessage(const char* name, uint32_t param, std::shared_ptr<void> data) {
    std::lock_guard<std::mutex> guard(queueLock);
    pending.push_back(HostMessage{name != nullptr ? name : "", param, std::move(data)});
}

void PluginManager::PreCreate(const AppDesc& desc, winapi::WNDCLASSEXA* windowClass, winapi::DWORD* style,
                              winapi::RECT* rect) {
    for (const auto& entry : plugins) {
        // The hooks share the same three pointers, so a later plug-in sees, and may override, what
        // an earlier one set.
        entry.second->OnPreCreate(desc, windowClass, style, rect);
    }
}

void PluginManager::Tick(const AppDesc& desc, winapi::HWND window) {
    {
        std::lock_guard<std::mutex> guard(delayedLock);
        // Admission comes before delivery, so a plug-in admitted in this pass already gets its
        // messages and its idle step.
        for (auto& entry : delayed) {
            if (!plugins.emplace(entry.first, entry.second).second) {
                HostLog("Failed to register delayed plugin %s: duplicate.", entry.first.c_str());
            }
        }
        delayed.clear();
    }
    {
        std::lock_guard<std::mutex> guard(queueLock);
        // The queue lock covers only the swap, so a plug-in may post from OnMessage without a
        // deadlock; that message waits in pending for the next Tick.
        pending.swap(delivering);
    }
    for (const HostMessage& message : delivering) {
        for (const auto& entry : plugins) {
            entry.second->OnMessage(desc, window, message.name.c_str(), message.param, message.data);
        }
    }
    // Must be empty before the next swap, or delivered messages would go back into pending and be
    // sent again.
    delivering.clear();
    for (const auto& entry : plugins) {
        entry.second->OnIdle(desc, window);
    }
}

void PluginManager::Shutdown(const AppDesc& desc, winapi::HWND window) {
    for (const auto& entry : plugins) {
        entry.second->OnQuit(desc, window);
    }
}

bool PluginManager::WndProc(const AppDesc& desc, winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                            winapi::LPARAM lParam) {
    bool handled = false;
    for (const auto& entry : plugins) {
        // The call stands left of the || so that a plug-in still sees the message after another
        // has handled it.
        handled = entry.second->WndProc(desc, window, message, wParam, lParam) || handled;
    }
    return handled;
}

void PluginManager::Lock() {
    loopLock.lock();
    loopOwner.store(std::this_thread::get_id());
}

void PluginManager::Unlock() {
    // Cleared before the mutex is freed; afterwards it could wipe out the id the next holder has
    // just stored.
    loopOwner.store(std::thread::id());
    loopLock.unlock();
}

}  // namespace zubo::win32
