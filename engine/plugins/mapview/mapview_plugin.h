#pragma once

// The host plug-in "mapview": it keeps the web-map service's key, makes the map views (the first one
// starts the web views), paints every live view each idle pass, forwards the main window's mouse
// messages to every view and runs the position request on a thread of its own, at most one at a time.
// One per process (Instance); main thread only.

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/zbwin32/i_plugin.h"

namespace zubo::mapview {

class IMapView;
class MapViewWin32;

class ZBMapViewPlugin final : public win32::IPlugin {
public:
    static const std::shared_ptr<ZBMapViewPlugin>& Instance();

    ZBMapViewPlugin() = default;
    // Waits for a request still running.
    ~ZBMapViewPlugin() override;

    void OnQuit(const win32::AppDesc& desc, winapi::HWND window) override;
    void OnIdle(const win32::AppDesc& desc, winapi::HWND window) override;
    // Mouse messages go to every view; never handles one.
    bool WndProc(const win32::AppDesc& desc, winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                 winapi::LPARAM lParam) override;
    void OnMessage(const win32::AppDesc&, winapi::HWND, const char*, uint32_t, std::shared_ptr<void>) override {}
    const char* GetName() override { return "mapview"; }

    // A new view of 512 x 512 pixels with the key; empty (logged) when it cannot be made.
    std::shared_ptr<IMapView> CreateMapView();
    // Waits for the previous request, then starts the next with the key; 0.
    int RequestCoord();

    void SetKey(const std::string& text) { key = text; }
    const std::string& GetKey() const { return key; }

    void OnMouseMessage(winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam);
    void OnMouseWheelMessage(winapi::HWND window, winapi::WPARAM wParam, winapi::LPARAM lParam);

private:
    void JoinRequest();
    std::vector<std::shared_ptr<MapViewWin32>> LiveViews();

    std::string key;
    std::mutex mutex;
    bool wkeInitialised = false;
    std::unique_ptr<std::thread> requestThread;
    std::vector<std::weak_ptr<MapViewWin32>> views;
    winapi::HWND window = nullptr;
};

}  // namespace zubo::mapview
