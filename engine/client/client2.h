#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/client/display_settings.h"
#include "engine/client/i_client.h"
#include "engine/client/module_table.h"
#include "engine/client/window_size_rules.h"
#include "engine/game/game_params.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo {
class CrashFileList;
}
namespace zubo::framework {
class DriverService;
}
namespace zubo::game {
class FrameLoop;
class Game;
class InterfaceMgr;
class LibraryMgr;
}  // namespace zubo::game
namespace zubo::toolkit {
class Win32App;
class ZuboApp;
}  // namespace zubo::toolkit

namespace zubo::client {

struct CrashFilePaths;
class GameWindowAdapter;
class MobileLoader;
class PlatformSdk;
class SdkDelegate;
class WindowDelegate;

// The engine's representative on the desktop: it owns the game window and the platform SDK,
// holds the game and the application object, reads the configuration at start-up, sets up the
// real log and the crash reporter, builds the window from the configuration and the saved size,
// hands the game its context, and every frame gives the SDK the elapsed time. Main thread only.
class Client2 final : public IClient {
public:
    // What a client is built over; each empty part is the program's own.
    struct Environment {
        game::InterfaceMgr* registry = nullptr;
        game::LibraryMgr* libraries = nullptr;
        std::span<const ModuleTableEntry> modules;
        IDisplaySettings* display = nullptr;
        // Milliseconds of a monotonic clock.
        double (*clock)() = nullptr;
        std::shared_ptr<toolkit::Win32Window> window;
        // Engine or system path of the working folder.
        std::string workFolder;
        // The configuration file ("zubo.xml" in the current folder).
        std::string configFile;
        // The platform SDK library ("TmPluvexZpay.dll").
        std::string sdkLibrary;
    };

    // The process's client, made on first use and never destroyed.
    static Client2& Instance();
    // The client whose start ran last; the game's callbacks and the crash callback reach it.
    static Client2* Current();

    explicit Client2(Environment environment);
    ~Client2() override;
    Client2(const Client2&) = delete;
    Client2& operator=(const Client2&) = delete;

    // Keeps the game and the application, makes the module loader, fills the engine-wide paths
    // and initialises; when that fails before the log module took over, the reasons go to
    // "log.txt" in the working folder.
    bool Start(game::Game& game, toolkit::ZuboApp& app);
    // Once per frame: the platform SDK hears the seconds since the last tick.
    void Tick();
    // Destroys the game window and lets it go.
    void Shutdown();
    // The process's exit code once the engine's shut-down began (engine_shutdown.h), empty before.
    std::optional<int32_t> ExitCode() const { return exitCode; }
    void SetExitCode(int32_t code) { exitCode = code; }

    game::Game* GetGame() const { return game; }
    game::FrameLoop* GetFrameLoop() const { return frameLoop; }
    game::InterfaceMgr& Registry() const { return registry; }
    utils::XmlDocHandle& Config() { return config; }
    const std::string& LogPath() const { return logPath; }
    bool IsQuitting() const { return quitting; }
    bool IsFullScreen() const { return fullScreen; }
    const DisplayMode& Display() const { return display; }
    uint32_t WatcherMode() const { return watcherMode; }
    // Null until the initialisation installed it.
    const std::shared_ptr<WindowDelegate>& Delegate() const { return windowDelegate; }

    // IClient
    void SetWindowTitle(const char* text) override;
    void ModifyWindowStyle(uint32_t addStyle, uint32_t removeStyle) override {}
    void ShowWindow(int32_t command) override {}
    bool SetWindowPos(int32_t x, int32_t y) override;
    void GetWindowPos(int32_t* x, int32_t* y) override;
    bool IsKeyOn(int32_t virtualKey) override;
    toolkit::Win32Window* GetWindow() override { return window.get(); }
    bool IsOutlawDevice() override;
    std::vector<std::string> GetRunningProcess() override;
    bool IsBluetoothHeadsetConnected() override;
    bool GetDesktopWorkArea(winapi::RECT* area) override;
    void GetDesktopSize(int32_t* width, int32_t* height) override;
    void SetSysCursor(int32_t shape) override;
    void ShowSysMouse(bool show) override;
    void SetClipboardText(const char* text) override;
    bool GetClipboardText(std::string* text) override;
    bool ActivateAccelerometer(bool enable, float interval) override;
    bool ActivateGyroscope(bool enable, float interval) override;
    const toolkit::MotionVector* GetAcceleration() override;
    const toolkit::MotionVector* GetGyroscopeRotation() override;
    bool ActivateSoftwareMotionSensor(int32_t kind, bool enable, float interval) override;
    const toolkit::MotionSensorReading* GetSoftwareMotionSensor(int32_t index) override;
    std::string GetUdid() override;
    std::string GetAppMetaData(const char* first, const char* second) override;
    std::vector<std::string> GetIpInfo() override;
    int32_t ScheduleNotice(int32_t delaySeconds, int32_t badgeNumber, const char* text, const char* soundName) override;
    bool CancelNotice(int32_t id) override;
    void RequestPushService() override;
    void CancelAllNotifications() override;
    bool OpenUrl(const char* address) override;
    void OpenGmWebView(const char* roleId, const char* reference) override;
    void SetRoleId(const char* roleId) override;
    void ShowAppstoreRatebox(const char* appId) override;
    void ShowGmFloatButton(bool show, const char* roleId, const char* message) override;
    void SetKobridgeToken(const char* token) override;
    void OpenWebPage(const char* address) override;
    void CloseWebPage() override;
    void StartVibrate(int32_t milliseconds) override;
    void StopVibrate() override;
    std::string GetInfoPlist(const char* key) override;
    std::string GetMacAddress() override;
    std::vector<std::string> GetAppArgs() override;
    std::string UniversalLogInfo() override;
    int32_t GetNetworkType() override;
    bool StartUpdatingLocation() override;
    void StopUpdatingLocation() override;
    void OpenLocationSetting() override;
    bool IsRunningOnEmulator() override;
    bool Restart() override;
    void SetKeepScreenOn(bool on) override;
    std::string GetDistroId() override;
    std::string GetGovernorInfo() override;
    float GetBatteryLevel() override;
    void SetFrameInterval(int32_t interval) override;
    bool StartScreenRecording() override;
    bool StopScreenRecording() override;
    bool StartArkit() override;
    bool StopArkit() override;
    bool UpdateArkit() override;
    void HandleArkitEvents(toolkit::ArkitEventCounts* counts) override;
    void GetArkitAnchors(std::vector<toolkit::ArkitPlane>* planes) override;
    bool GetArkitProjection(float* matrix) override;
    bool GetArkitTransform(float* matrix) override;
    bool ArkitHittestByTypes(float x, float y, int32_t types, float* transform) override;
    bool StartBroadcastLive(bool microphone, bool camera) override;
    bool StopBroadcastLive() override;
    bool IsSupportBroadcastLive() override;
    bool IsMicInBroadcastLiveEnabled() override;
    bool IsCamInBroadcastLiveEnabled() override;
    void EnableMicInBroadcastLive(bool enable) override;
    void EnableCamInBroadcastLive(bool enable) override;
    void SetCoreSpotlightDomainIdentifier(const char* identifier) override;
    bool AddCoreSpotlight(const char* type, const char* title, const char* description, const char* image,
                          const char* uniqueIdentifier, const char* keywords) override;
    void RemoveCoreSpotlightWithDomainIdentifier(const char* identifier) override;
    void RemoveCoreSpotlightWithUniqueIdentifier(const char* identifier) override;
    void RemoveAllCoreSpotlight() override;
    void SetUserActivityType(const char* type) override;
    bool SetUserActivity(const char* type, const char* title, const char* description, const char* image,
                         const char* userInfo, const char* keywords) override;
    void StartDownloadSession(const char* identifier) override;
    void StartDownloadSessionWithoutCancel(const char* identifier) override;
    void FetchFile(const char* url, const char* destination) override;
    void ResumeFetch() override;
    void CancelFetch() override;
    const char* GetAppName() override;
    void StoreSession(const char* session) override;
    std::string GetSession() override;
    TmPluvex::ITmPluvex* GetSdkInstance() override;
    bool SetWindowSize(int32_t width, int32_t height, bool centre) override;
    void UpdateDisplayMode() override;
    bool SetFullScreen(int32_t width, int32_t height, bool enable) override;
    // The desktop's display mode back when full screen changed it.
    void RestoreDisplayMode();
    bool Init() override;
    void PreShutdown() override {}

private:
    void PatchCleanup();
    void InstallLogModule();
    void StartCrashReport();
    // The saved or configured size, and the description the window is made from.
    toolkit::WindowSize WindowSizeToUse();
    bool InitWindow(toolkit::WindowSize size);
    void InitGame(toolkit::WindowSize size);

    static void OnQuitRequest();
    static bool OnModeCheck(int32_t width, int32_t height, bool fullScreen);
    static void OnSizeChanged(int32_t width, int32_t height, bool fullScreen);
    // On the crashing thread: the files prepared when the log opened.
    static void CrashCallback(CrashFileList& files);

    game::InterfaceMgr& registry;
    game::LibraryMgr& libraries;
    std::span<const ModuleTableEntry> modules;
    IDisplaySettings& displaySettings;
    double (*clock)();
    std::optional<int32_t> exitCode;
    std::string workFolder;
    std::string configFile;

    game::GameParams params;
    game::Game* game = nullptr;
    std::unique_ptr<MobileLoader> loader;
    std::shared_ptr<toolkit::Win32Window> window;
    std::unique_ptr<GameWindowAdapter> gameWindow;
    std::shared_ptr<WindowDelegate> windowDelegate;
    std::unique_ptr<SdkDelegate> sdkDelegate;
    std::unique_ptr<PlatformSdk> platformSdk;
    uint32_t lastTickMs = 0;
    game::FrameLoop* frameLoop = nullptr;
    toolkit::ZuboApp* app = nullptr;
    uint32_t mainThreadId = 0;
    bool quitting = false;
    DisplayMode display;
    bool fullScreen = false;
    std::string logPath;
    std::unique_ptr<client::CrashFilePaths> crashFiles;
    std::unique_ptr<framework::DriverService> driverService;
    utils::XmlDocHandle config;
    uint32_t watcherMode = 0;
};

}  // namespace zubo::client
