/*
 * Gives tests a client that can be instantiated without a window, device or SDK behind it. Each
 * bool operation answers false, numbers are zero, strings and lists are empty, and pointers are
 * null. Output parameters are never written, so callers must rely on the return value or on what
 * they put there beforehand. A test derives from the class and overrides just the operations its
 * script reaches, leaving the others inert.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/client/i_client.h"

namespace zubo::python::testing {

// Every client operation answering nothing; tests override what they look at.
class StubClient : public client::IClient {
public:
    void SetWindowTitle(const char*) override {}
    void ModifyWindowStyle(uint32_t, uint32_t) override {}
    void ShowWindow(int32_t) override {}
    bool SetWindowPos(int32_t, int32_t) override { return false; }
    // Returns nothing and leaves both integers alone, so a caller that did not initialise them
    // would read indeterminate values. Override this when a test looks at the position.
    void GetWindowPos(int32_t*, int32_t*) override {}
    bool IsKeyOn(int32_t) override { return false; }
    // Code that goes through the window pointer needs an override returning a real window, or a
    // null check of its own.
    toolkit::Win32Window* GetWindow() override { return nullptr; }
    bool IsOutlawDevice() override { return false; }
    std::vector<std::string> GetRunningProcess() override { return {}; }
    bool IsBluetoothHeadsetConnected() override { return false; }
    // False is the only sign that the rectangle was not filled in.
    bool GetDesktopWorkArea(winapi::RECT*) override { return false; }
    // Like GetWindowPos, it leaves the caller's integers as they were and has no result to signal
    // that.
    void GetDesktopSize(int32_t*, int32_t*) override {}
    void SetSysCursor(int32_t) override {}
    void ShowSysMouse(bool) override {}
    void SetClipboardText(const char*) override {}
    // The string keeps its former contents, so text left in it must not be mistaken for clipboard
    // text.
    bool GetClipboardText(std::string*) override { return false; }
    bool ActivateAccelerometer(bool, float) override { return false; }
    bool ActivateGyroscope(bool, float) override { return false; }
    // Null means no reading, which differs from a reading of zero on each axis. Tests of motion
    // values must return the address of a vector that outlives the call.
    const toolkit::MotionVector* GetAcceleration() override { return nullptr; }
    const toolkit::MotionVector* GetGyroscopeRotation() override { return nullptr; }
    bool ActivateSoftwareMotionSensor(int32_t, bool, float) override { return false; }
    const toolkit::MotionSensorReading* GetSoftwareMotionSensor(int32_t) override { return nullptr; }
    std::string GetUdid() override { return {}; }
    std::string GetAppMetaData(const char*, const char*) override { return {}; }
    std::vector<std::string> GetIpInfo() override { return {}; }
    // Answers 0 for each notice, so two scheduled notices cannot be told apart by their result.
    int32_t ScheduleNotice(int32_t, int32_t, const char*, const char*) override { return 0; }
    bool CancelNotice(int32_t) override { return false; }
    void RequestPushService() override {}
    void CancelAllNotifications() override {}
    bool OpenUrl(const char*) override { return false; }
    void OpenGmWebView(const char*, const char*) override {}
    void SetRoleId(const char*) override {}
    void ShowAppstoreRatebox(const char*) override {}
    void ShowGmFloatButton(bool, const char*, const char*) override {}
    void SetKobridgeToken(const char*) override {}
    void OpenWebPage(const char*) override {}
    void CloseWebPage() override {}
    void StartVibrate(int32_t) override {}
    void StopVibrate() override {}
    std::string GetInfoPlist(const char*) override { return {}; }
    std::string GetMacAddress() override { return {}; }
    std::vector<std::string> GetAppArgs() override { return {}; }
    std::string UniversalLogInfo() override { return {}; }
    int32_t GetNetworkType() override { return 0; }
    bool StartUpdatingLocation() override { return false; }
    void StopUpdatingLocation() override {}
    void OpenLocationSetting() override {}
    bool IsRunningOnEmulator() override { return false; }
    bool Restart() override { return false; }
    void SetKeepScreenOn(bool) override {}
    std::string GetDistroId() override { return {}; }
    std::string GetGovernorInfo() override { return {}; }
    // Reads as an empty battery, not as an unknown level.
    float GetBatteryLevel() override { return 0.0f; }
    void SetFrameInterval(int32_t) override {}
    bool StartScreenRecording() override { return false; }
    bool StopScreenRecording() override { return false; }
    bool StartArkit() override { return false; }
    bool StopArkit() override { return false; }
    bool UpdateArkit() override { return false; }
    // The counts are not reset, so a caller that reuses the structure still sees its earlier
    // numbers.
    void HandleArkitEvents(toolkit::ArkitEventCounts*) override {}
    void GetArkitAnchors(std::vector<toolkit::ArkitPlane>*) override {}
    // The float buffer stays unwritten when this answers false; GetArkitTransform and
    // ArkitHittestByTypes behave the same way.
    bool GetArkitProjection(float*) override { return false; }
    bool GetArkitTransform(float*) override { return false; }
    bool ArkitHittestByTypes(float, float, int32_t, float*) override { return false; }
    bool StartBroadcastLive(bool, bool) override { return false; }
    bool StopBroadcastLive() override { return false; }
    bool IsSupportBroadcastLive() override { return false; }
    bool IsMicInBroadcastLiveEnabled() override { return false; }
    bool IsCamInBroadcastLiveEnabled() override { return false; }
    void EnableMicInBroadcastLive(bool) override {}
    void EnableCamInBroadcastLive(bool) override {}
    void SetCoreSpotlightDomainIdentifier(const char*) override {}
    bool AddCoreSpotlight(const char*, const char*, const char*, const char*, const char*, const char*) override {
        return false;
    }
    void RemoveCoreSpotlightWithDomainIdentifier(const char*) override {}
    void RemoveCoreSpotlightWithUniqueIdentifier(const char*) override {}
    void RemoveAllCoreSpotlight() override {}
    void SetUserActivityType(const char*) override {}
    bool SetUserActivity(const char*, const char*, const char*, const char*, const char*, const char*) override {
        return false;
    }
    void StartDownloadSession(const char*) override {}
    void StartDownloadSessionWithoutCancel(const char*) override {}
    void FetchFile(const char*, const char*) override {}
    void ResumeFetch() override {}
    void CancelFetch() override {}
    // Null, unlike the std::string answers around it, which are empty but valid. Constructing a
    // std::string from this result is undefined, so a test whose code reads the name must override
    // it.
    const char* GetAppName() override { return nullptr; }
    void StoreSession(const char*) override {}
    std::string GetSession() override { return {}; }
    // No SDK object exists here, so calls made through the pointer need an override that supplies
    // one.
    TmPluvex::ITmPluvex* GetSdkInstance() override { return nullptr; }
    bool SetWindowSize(int32_t, int32_t, bool) override { return false; }
    void UpdateDisplayMode() override {}
    bool SetFullScreen(int32_t, int32_t, bool) override { return false; }
    // Reports failure, so start-up code that checks the result will stop unless a test overrides
    // this.
    bool Init() override { return false; }
    void PreShutdown() override {}
};

}  // namespace zubo::python::testing
