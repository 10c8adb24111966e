#pragma once

// The host plug-in "app": on a desktop the main window's shape stands for a phone's orientation (wider
// than high is landscape, higher than wide portrait). It follows the window's client size from its size
// messages, queues an event for the scripts when the orientation flips, and turns the window by swapping
// its client width and height. One per process (Instance); main thread only, but for the event queue.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/plugins/plugin_event_queue.h"
#include "engine/zbwin32/i_plugin.h"
#include "platform/win32/win32_types.h"

namespace zubo::app {

enum AppOrientation : uint32_t {
    kLandscape = 0,
    kPortrait = 1,
};

enum AppEventKind : int32_t {
    kOrientationChanged = 0,
};

struct DirectedOrientation {
    uint32_t orientation = kLandscape;
    // Never set on this platform: a window has no upside down.
    bool inverse = false;
};

using AppEvent = plugins::PluginEvent<DirectedOrientation>;

// The source name is always "app" and says nothing more. Any thread.
void AddAppEvent(const char* name, int32_t kind, std::shared_ptr<DirectedOrientation> payload);
std::vector<AppEvent> TakeAppEvents();

// The window calls a turn makes; tests put recording ones in their place.
struct AppWindowCalls {
    winapi::BOOL (*getClientRect)(winapi::HWND window, winapi::RECT* rect);
    int32_t (*getWindowLong)(winapi::HWND window, int32_t index);
    winapi::BOOL (*adjustWindowRectEx)(winapi::RECT* rect, winapi::DWORD style, winapi::BOOL menu,
                                       winapi::DWORD exStyle);
    winapi::BOOL (*setWindowPos)(winapi::HWND window, winapi::HWND insertAfter, int32_t x, int32_t y, int32_t width,
                                 int32_t height, winapi::UINT flags);
    // Whether the window would keep a client area of this size: the game window's size limits hold it.
    bool (*keepsClientSize)(winapi::HWND window, int32_t width, int32_t height);
};

// The platform's calls, and the game window's limits for a window bound to one (any size for another).
AppWindowCalls PlatformWindowCalls();

class ZBAppPlugin final : public win32::IPlugin {
public:
    static const std::shared_ptr<ZBAppPlugin>& Instance();

    explicit ZBAppPlugin(const AppWindowCalls& calls = PlatformWindowCalls()) : calls(calls) {}

    void OnQuit(const win32::AppDesc&, winapi::HWND) override {}
    void OnIdle(const win32::AppDesc&, winapi::HWND) override {}
    // Follows WM_SIZE; never handles a message.
    bool WndProc(const win32::AppDesc& desc, winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                 winapi::LPARAM lParam) override;
    void OnMessage(const win32::AppDesc&, winapi::HWND, const char*, uint32_t, std::shared_ptr<void>) override {}
    const char* GetName() override { return "app"; }

    // The orientation of the last client size; landscape before any.
    uint32_t CurrentOrientation() const { return OrientationOf(width, height); }
    // True when the window already has the orientation, or when its resize to the other one was made;
    // the change itself comes with the size message the resize brings. Any value but the current one
    // asks for the switch. False for a square window, before any message, when the client area cannot
    // be read, when the window's limits would not keep the turned size, or when the resize fails.
    bool RequestOrient(uint32_t orientation);

private:
    static uint32_t OrientationOf(uint32_t width, uint32_t height) { return width < height ? kPortrait : kLandscape; }

    AppWindowCalls calls;
    winapi::HWND window = nullptr;
    bool firstSize = true;
    uint32_t width = 0;
    uint32_t height = 0;
};

}  // namespace zubo::app
