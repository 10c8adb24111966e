/*
 * Connects the main window's callbacks with the map views and the position request. Views belong
 * to whoever asked for them; the plug-in keeps weak references, and each idle pass or mouse
 * message works on those still alive. The mutex guards that list. The web library is started by
 * the first CreateMapView and shut down in OnQuit, after the request thread has been joined.
 */
#include "engine/plugins/mapview/mapview_plugin.h"

#include <system_error>

#include "engine/plugins/mapview/map_page.h"
#include "engine/plugins/mapview/map_view_win32.h"
#include "engine/plugins/mapview/mapview_events.h"
#include "engine/plugins/mapview/mapview_log.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/x11_window.h"
#include "platform/wke/wke.h"

namespace zubo::mapview {

namespace {

constexpr int32_t kViewSide = 512;

// The cast to 16 bits keeps the sign: 0xfff6 becomes -10, as for a point left of the client area
// during a drag.
int32_t Low(uintptr_t value) { return static_cast<int16_t>(value & 0xffff); }
int32_t High(uintptr_t value) { return static_cast<int16_t>((value >> 16) & 0xffff); }

}  // namespace

const std::shared_ptr<ZBMapViewPlugin>& ZBMapViewPlugin::Instance() {
    static const std::shared_ptr<ZBMapViewPlugin> plugin = std::make_shared<ZBMapViewPlugin>();
    return plugin;
}

ZBMapViewPlugin::~ZBMapViewPlugin() { JoinRequest(); }

// A std::thread destroyed while still joinable ends the process, so the join has to come before
// the reset.
void ZBMapViewPlugin::JoinRequest() {
    if (requestThread != nullptr) {
        requestThread->join();
        requestThread.reset();
    }
}

void ZBMapViewPlugin::OnQuit(const win32::AppDesc&, winapi::HWND) {
    JoinRequest();
    if (wkeInitialised) {
        wkeInitialised = false;
        wke::wkeShutdown();
    }
}

// The caller holds the mutex. The returned pointers keep each view alive until the caller's loop
// is done, even if its last owner lets go meanwhile.
std::vector<std::shared_ptr<MapViewWin32>> ZBMapViewPlugin::LiveViews() {
    std::vector<std::shared_ptr<MapViewWin32>> live;
    for (const std::weak_ptr<MapViewWin32>& entry : views) {
        if (std::shared_ptr<MapViewWin32> view = entry.lock()) {
            live.push_back(std::move(view));
        }
    }
    return live;
}

void ZBMapViewPlugin::OnIdle(const win32::AppDesc&, winapi::HWND handle) {
    if (handle != nullptr) {
        // Remembered for CreateMapView, which takes the display name from it.
        window = handle;
    }
    std::lock_guard<std::mutex> guard(mutex);
    for (const std::shared_ptr<MapViewWin32>& view : LiveViews()) {
        view->Update();
    }
}

bool ZBMapViewPlugin::WndProc(const win32::AppDesc&, winapi::HWND handle, winapi::UINT message, winapi::WPARAM wParam,
                              winapi::LPARAM lParam) {
    if (handle != nullptr) {
        window = handle;
    }
    // The wheel message lies outside this range and has its own branch, because its point is in
    // screen coordinates.
    if (message >= winapi::WM_MOUSEMOVE && message <= 0x209) {
        OnMouseMessage(message, wParam, lParam);
    } else if (message == winapi::WM_MOUSEWHEEL) {
        OnMouseWheelMessage(handle, wParam, lParam);
    }
    return false;
}

void ZBMapViewPlugin::OnMouseMessage(winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam) {
    const auto point = static_cast<uintptr_t>(lParam);
    const auto flags = static_cast<uint32_t>(static_cast<uintptr_t>(wParam) & 0xffff);
    std::lock_guard<std::mutex> guard(mutex);
    for (const std::shared_ptr<MapViewWin32>& view : LiveViews()) {
        view->OnMouseEvent(message, Low(point), High(point), flags);
    }
}

void ZBMapViewPlugin::OnMouseWheelMessage(winapi::HWND handle, winapi::WPARAM wParam, winapi::LPARAM lParam) {
    const auto point = static_cast<uintptr_t>(lParam);
    winapi::POINT client{Low(point), High(point)};
    winapi::ScreenToClient(handle, &client);
    const auto word = static_cast<uintptr_t>(wParam);
    // The high word is the signed wheel movement, so 0xff88 reads as -120; the low word holds the
    // key flags.
    const int32_t delta = High(word);
    const auto flags = static_cast<uint32_t>(word & 0xffff);
    std::lock_guard<std::mutex> guard(mutex);
    for (const std::shared_ptr<MapViewWin32>& view : LiveViews()) {
        view->OnMouseWheel(client.x, client.y, delta, flags);
    }
}

std::shared_ptr<IMapView> ZBMapViewPlugin::CreateMapView() {
    if (!wkeInitialised) {
        wkeInitialised = true;
        // The display of the game window, once one is known.
        wke::wkeInit(window != nullptr ? winapi::GetX11DisplayName(window) : std::string());
    }
    auto view = std::make_shared<MapViewWin32>();
    // A view that fails here is never listed, and the caller gets an empty pointer.
    if (!view->Init(key, kViewSide, kViewSide)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(mutex);
    // Rebuilding the list also drops expired entries: with A gone and B alive, the list becomes
    // the new view and B.
    std::vector<std::weak_ptr<MapViewWin32>> kept{view};
    for (std::shared_ptr<MapViewWin32>& live : LiveViews()) {
        kept.push_back(live);
    }
    views.swap(kept);
    return view;
}

int ZBMapViewPlugin::RequestCoord() {
    // Joining first keeps requests to one at a time; replacing a thread that is still joinable
    // would end the process.
    JoinRequest();
    try {
        // The thread takes its own copy of the key, so a later SetKey does not reach a running
        // request.
        requestThread = std::make_unique<std::thread>(&RequestCoordProc, key, ServiceAddress());
    } catch (const std::system_error&) {
        // The pointer stays null here, so the next JoinRequest has nothing to wait for.
        MapViewLog().Error("RequestCoord: no thread for the request");
    }
    return 0;
}

}  // namespace zubo::mapview
