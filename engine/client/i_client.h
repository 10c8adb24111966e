#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

namespace TmPluvex {
class ITmPluvex;
}

namespace zubo::toolkit {
class Win32Window;
struct ArkitEventCounts;
struct ArkitPlane;
struct MotionSensorReading;
struct MotionVector;
}  // namespace zubo::toolkit

namespace zubo::client {

inline constexpr const char* kClientInterfaceName = "IClient_1.26";

// The client as the rest of the engine sees it ("IClient_1.26"). A few operations are the
// client's own, some reach the game window and most are handed unchanged to the application
// object, which decides what they do on this platform. Main thread only.
class IClient {
public:
    virtual ~IClient() = default;

    virtual void SetWindowTitle(const char* text) = 0;
    virtual void ModifyWindowStyle(uint32_t addStyle, uint32_t removeStyle) = 0;
    virtual void ShowWindow(int32_t command) = 0;
    virtual bool SetWindowPos(int32_t x, int32_t y) = 0;
    // The window's recorded client position.
    virtual void GetWindowPos(int32_t* x, int32_t* y) = 0;
    // Whether the key's toggle is on (Caps Lock on, not held).
    virtual bool IsKeyOn(int32_t virtualKey) = 0;
    // Null once the client has let its window go.
    virtual toolkit::Win32Window* GetWindow() = 0;
    virtual bool IsOutlawDevice() = 0;
    virtual std::vector<std::string> GetRunningProcess() = 0;
    virtual bool IsBluetoothHeadsetConnected() = 0;
    // False leaves the rectangle as it was.
    virtual bool GetDesktopWorkArea(winapi::RECT* area) = 0;
    virtual void GetDesktopSize(int32_t* width, int32_t* height) = 0;
    virtual void SetSysCursor(int32_t shape) = 0;
    virtual void ShowSysMouse(bool show) = 0;
    // UTF-8.
    virtual void SetClipboardText(const char* text) = 0;
    // Empties the text first; UTF-8.
    virtual bool GetClipboardText(std::string* text) = 0;
    virtual bool ActivateAccelerometer(bool enable, float interval) = 0;
    // Switching it off resets the stored rotation rate, once the window reports success.
    virtual bool ActivateGyroscope(bool enable, float interval) = 0;
    virtual const toolkit::MotionVector* GetAcceleration() = 0;
    virtual const toolkit::MotionVector* GetGyroscopeRotation() = 0;
    // Switching one off resets its stored reading, once the window reports success.
    virtual bool ActivateSoftwareMotionSensor(int32_t kind, bool enable, float interval) = 0;
    // Index 0 and 1 name their own sensors; any other index the third.
    virtual const toolkit::MotionSensorReading* GetSoftwareMotionSensor(int32_t index) = 0;
    // The device id: on this platform the MAC address.
    virtual std::string GetUdid() = 0;
    virtual std::string GetAppMetaData(const char* first, const char* second) = 0;
    virtual std::vector<std::string> GetIpInfo() = 0;
    virtual int32_t ScheduleNotice(int32_t delaySeconds, int32_t badgeNumber, const char* text,
                                   const char* soundName) = 0;
    virtual bool CancelNotice(int32_t id) = 0;
    virtual void RequestPushService() = 0;
    virtual void CancelAllNotifications() = 0;
    virtual bool OpenUrl(const char* address) = 0;
    virtual void OpenGmWebView(const char* roleId, const char* reference) = 0;
    virtual void SetRoleId(const char* roleId) = 0;
    virtual void ShowAppstoreRatebox(const char* appId) = 0;
    virtual void ShowGmFloatButton(bool show, const char* roleId, const char* message) = 0;
    virtual void SetKobridgeToken(const char* token) = 0;
    virtual void OpenWebPage(const char* address) = 0;
    virtual void CloseWebPage() = 0;
    virtual void StartVibrate(int32_t milliseconds) = 0;
    virtual void StopVibrate() = 0;
    virtual std::string GetInfoPlist(const char* key) = 0;
    // The application's MAC address text: empty on this platform.
    virtual std::string GetMacAddress() = 0;
    // A copy of the application's arguments.
    virtual std::vector<std::string> GetAppArgs() = 0;
    // The device information text.
    virtual std::string UniversalLogInfo() = 0;
    virtual int32_t GetNetworkType() = 0;
    virtual bool StartUpdatingLocation() = 0;
    virtual void StopUpdatingLocation() = 0;
    virtual void OpenLocationSetting() = 0;
    virtual bool IsRunningOnEmulator() = 0;
    virtual bool Restart() = 0;
    virtual void SetKeepScreenOn(bool on) = 0;
    virtual std::string GetDistroId() = 0;
    virtual std::string GetGovernorInfo() = 0;
    virtual float GetBatteryLevel() = 0;
    virtual void SetFrameInterval(int32_t interval) = 0;
    virtual bool StartScreenRecording() = 0;
    virtual bool StopScreenRecording() = 0;
    virtual bool StartArkit() = 0;
    virtual bool StopArkit() = 0;
    virtual bool UpdateArkit() = 0;
    virtual void HandleArkitEvents(toolkit::ArkitEventCounts* counts) = 0;
    virtual void GetArkitAnchors(std::vector<toolkit::ArkitPlane>* planes) = 0;
    virtual bool GetArkitProjection(float* matrix) = 0;
    virtual bool GetArkitTransform(float* matrix) = 0;
    virtual bool ArkitHittestByTypes(float x, float y, int32_t types, float* transform) = 0;
    virtual bool StartBroadcastLive(bool microphone, bool camera) = 0;
    virtual bool StopBroadcastLive() = 0;
    virtual bool IsSupportBroadcastLive() = 0;
    virtual bool IsMicInBroadcastLiveEnabled() = 0;
    virtual bool IsCamInBroadcastLiveEnabled() = 0;
    virtual void EnableMicInBroadcastLive(bool enable) = 0;
    virtual void EnableCamInBroadcastLive(bool enable) = 0;
    virtual void SetCoreSpotlightDomainIdentifier(const char* identifier) = 0;
    virtual bool AddCoreSpotlight(const char* type, const char* title, const char* description, const char* image,
                                  const char* uniqueIdentifier, const char* keywords) = 0;
    virtual void RemoveCoreSpotlightWithDomainIdentifier(const char* identifier) = 0;
    virtual void RemoveCoreSpotlightWithUniqueIdentifier(const char* identifier) = 0;
    virtual void RemoveAllCoreSpotlight() = 0;
    virtual void SetUserActivityType(const char* type) = 0;
    virtual bool SetUserActivity(const char* type, const char* title, const char* description, const char* image,
                                 const char* userInfo, const char* keywords) = 0;
    virtual void StartDownloadSession(const char* identifier) = 0;
    virtual void StartDownloadSessionWithoutCancel(const char* identifier) = 0;
    virtual void FetchFile(const char* url, const char* destination) = 0;
    virtual void ResumeFetch() = 0;
    virtual void CancelFetch() = 0;
    // The program's file name.
    virtual const char* GetAppName() = 0;
    virtual void StoreSession(const char* session) = 0;
    virtual std::string GetSession() = 0;
    // Null without the platform SDK.
    virtual TmPluvex::ITmPluvex* GetSdkInstance() = 0;
    // Centred on the display first when asked; false when the move or the resize fails.
    virtual bool SetWindowSize(int32_t width, int32_t height, bool centre) = 0;
    // Reads the display's current mode.
    virtual void UpdateDisplayMode() = 0;
    // Switches the display to width x height for full screen, or back to the desktop's mode.
    virtual bool SetFullScreen(int32_t width, int32_t height, bool enable) = 0;
    virtual bool Init() = 0;
    virtual void PreShutdown() = 0;
};

}  // namespace zubo::client
