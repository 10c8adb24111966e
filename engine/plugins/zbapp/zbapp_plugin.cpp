#include "engine/plugins/zbapp/zbapp_plugin.h"

#include "engine/client/win32_window.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"

namespace zubo::app {

namespace {

using namespace winapi;

// The window keeps its place and the focus; its old pixels are not worth copying.
constexpr UINT kTurnFlags = SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOCOPYBITS;

plugins::PluginEventQueue<DirectedOrientation>& Queue() {
    static plugins::PluginEventQueue<DirectedOrientation> queue;
    return queue;
}

bool GameWindowKeeps(HWND window, int32_t width, int32_t height) {
    const toolkit::Win32Window* game = toolkit::Win32Window::FromHandle(window);
    return game == nullptr || game->KeepsClientSize(toolkit::WindowSize{width, height});
}

}  // namespace

void AddAppEvent(const char*, int32_t kind, std::shared_ptr<DirectedOrientation> payload) {
    Queue().Add(kind, std::move(payload));
}

std::vector<AppEvent> TakeAppEvents() { return Queue().Take(); }

AppWindowCalls PlatformWindowCalls() {
    return AppWindowCalls{&GetClientRect, &GetWindowLongA, &AdjustWindowRectEx, &SetWindowPos, &GameWindowKeeps};
}

const std::shared_ptr<ZBAppPlugin>& ZBAppPlugin::Instance() {
    static const std::shared_ptr<ZBAppPlugin> plugin = std::make_shared<ZBAppPlugin>();
    return plugin;
}

bool ZBAppPlugin::WndProc(const win32::AppDesc&, HWND handle, UINT message, WPARAM, LPARAM lParam) {
    window = handle;
    // A minimised window reports no size: the last one stands.
    if (message != WM_SIZE || lParam == 0) {
        return false;
    }
    const uint32_t previous = OrientationOf(width, height);
    width = LOWORD(static_cast<uintptr_t>(lParam));
    height = HIWORD(static_cast<uintptr_t>(lParam));
    if (firstSize) {
        firstSize = false;
        return false;
    }
    const uint32_t current = OrientationOf(width, height);
    if (current != previous) {
        auto payload = std::make_shared<DirectedOrientation>();
        payload->orientation = current;
        AddAppEvent("app", kOrientationChanged, std::move(payload));
    }
    return false;
}

bool ZBAppPlugin::RequestOrient(uint32_t orientation) {
    if (orientation == CurrentOrientation()) {
        return true;
    }
    if (width == height || window == nullptr) {
        return false;
    }
    RECT client{};
    if (calls.getClientRect(window, &client) == 0) {
        return false;
    }
    // About the client area's centre, the old height becomes the width and the old width the height,
    // each rounded down to an even number.
    const int32_t centreX = (client.left + client.right) / 2;
    const int32_t centreY = (client.top + client.bottom) / 2;
    const int32_t halfWidth = (client.right - client.left) / 2;
    const int32_t halfHeight = (client.bottom - client.top) / 2;
    RECT wanted{centreX - halfHeight, centreY - halfWidth, centreX + halfHeight, centreY + halfWidth};
    // A size the window's limits would clamp at the end of the resize would leave a stretched picture of
    // the old orientation: no turn then.
    if (!calls.keepsClientSize(window, wanted.right - wanted.left, wanted.bottom - wanted.top)) {
        return false;
    }
    const auto style = static_cast<DWORD>(calls.getWindowLong(window, GWL_STYLE));
    if (calls.adjustWindowRectEx(&wanted, style, 0, 0) == 0) {
        return false;
    }
    return calls.setWindowPos(window, HWND_NOTOPMOST, wanted.left, wanted.top, wanted.right - wanted.left,
                              wanted.bottom - wanted.top, kTurnFlags) == 1;
}

}  // namespace zubo::app
