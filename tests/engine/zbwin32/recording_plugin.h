/*
 * Stands in for a real plug-in so a test can check which hooks the host calls and in what order.
 * The hooks funnel into one private method that journals first and then runs the test's action.
 * Plug-ins given the same journal interleave their entries, which shows the order between them.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <set>
#include <vector>

#include "engine/zbwin32/i_plugin.h"

namespace zubo::win32::testing {

// A plug-in that writes "<name>:<hook>" into a shared journal and lets a test act in a hook.
class RecordingPlugin final : public IPlugin {
public:
    using Journal = std::vector<std::string>;
    using Action = std::function<void(const std::string& hook, winapi::HWND window, winapi::UINT message)>;

    // The journal must not be null, since hooks append to it unchecked.
    RecordingPlugin(const char* name, std::shared_ptr<Journal> journal) : name(name), journal(std::move(journal)) {}

    void OnQuit(const AppDesc&, winapi::HWND window) override { Note("quit", window, 0); }
    void OnIdle(const AppDesc&, winapi::HWND window) override { Note("idle", window, 0); }
    bool WndProc(const AppDesc&, winapi::HWND window, winapi::UINT message, winapi::WPARAM, winapi::LPARAM) override {
        Note("wndproc:" + std::to_string(message), window, message);
        // Looked up after the action has run, so an action can still change the answer for the
        // current message.
        return handledMessages.count(message) != 0;
    }
    void OnMessage(const AppDesc&, winapi::HWND window, const char* message, uint32_t param,
                   std::shared_ptr<void> data) override {
        // For a plug-in named "a", message "x" with param 3 gives "a:message:x:3"; the data is not
        // recorded.
        Note(std::string("message:") + message + ":" + std::to_string(param), window, 0);
    }
    const char* GetName() override { return name.c_str(); }
    void OnPreCreate(const AppDesc&, winapi::WNDCLASSEXA* windowClass, winapi::DWORD* style,
                     winapi::RECT* rect) override {
        // A shallow copy: string pointers inside it still belong to the caller.
        lastClass = *windowClass;
        lastStyle = *style;
        lastRect = *rect;
        Note("precreate", nullptr, 0);
    }

    std::string name;
    std::shared_ptr<Journal> journal;
    std::set<winapi::UINT> handledMessages;
    Action action;
    winapi::WNDCLASSEXA lastClass{};
    winapi::DWORD lastStyle = 0;
    winapi::RECT lastRect{};

private:
    void Note(const std::string& hook, winapi::HWND window, winapi::UINT message) {
        journal->push_back(name + ":" + hook);
        if (action) {
            action(hook, window, message);
        }
    }
};

}  // namespace zubo::win32::testing
