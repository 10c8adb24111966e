#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/client/arkit_records.h"
#include "engine/utils/i_base.h"

namespace zubo::toolkit {

class IAppEventListener;

// The running program as the client and the scripts see it. The operations of the
// application interface answer empty, false, 0 or -1 unless a platform gives them meaning.
class ZuboApp : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6002;

    // The application made last; null when none lives.
    static ZuboApp* Current();

    explicit ZuboApp(const char* commandLine);
    ~ZuboApp() override;
    ZuboApp(const ZuboApp&) = delete;
    ZuboApp& operator=(const ZuboApp&) = delete;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "ZuboApp"; }

    void SetListener(std::shared_ptr<IAppEventListener> newListener) { listener = std::move(newListener); }
    const std::shared_ptr<IAppEventListener>& GetListener() const { return listener; }
    // The text as the process received it (may be null).
    const char* GetCommandLine() const { return commandLine; }
    // The command line split at single spaces, empty pieces dropped.
    const std::vector<std::string>& GetArgs() const { return args; }
    const std::string& GetProgramName() const { return programName; }
    bool IsRunning() const { return running; }

    // -1 when already running; otherwise tells the listener of the start, runs the
    // application's own message loop, tells it of the end and answers the loop's result.
    int32_t Run();

    virtual std::string GetMacAddress() { return std::string(); }
    virtual std::vector<std::string> GetIpInfo() { return {}; }
    virtual bool OpenUrl(const char* address) { return false; }
    virtual void OpenWebPage(const char* address) {}
    virtual void CloseWebPage() {}
    virtual std::string GetMacAddressString() { return std::string(); }
    virtual std::string GetDeviceInfo() { return std::string(); }
    virtual void SetClipboardText(const char* text) {}
    virtual bool GetClipboardText(std::string* text) { return false; }
    virtual bool Restart() { return false; }
    virtual void Quit() {}
    virtual float GetBatteryLevel() { return -1.0f; }

    // The device services of the mobile platforms, which the client hands on unchanged.
    virtual bool IsOutlawDevice() { return false; }
    virtual std::vector<std::string> GetRunningProcess() { return {}; }
    virtual bool IsBluetoothHeadsetConnected() { return false; }
    virtual std::string GetAppMetaData(const char* first, const char* second) { return std::string(); }
    virtual int32_t ScheduleNotice(int32_t delaySeconds, int32_t badgeNumber, const char* text, const char* soundName) {
        return 0;
    }
    virtual bool CancelNotice(int32_t id) { return false; }
    virtual void RequestPushService() {}
    virtual void CancelAllNotifications() {}
    virtual void OpenGmWebView(const char* roleId, const char* reference) {}
    virtual void SetRoleId(const char* roleId) {}
    virtual void ShowAppstoreRatebox(const char* appId) {}
    virtual void ShowGmFloatButton(bool show, const char* roleId, const char* message) {}
    virtual void SetKobridgeToken(const char* token) {}
    virtual void StartVibrate(int32_t milliseconds) {}
    virtual void StopVibrate() {}
    // A value of the program's information list; empty when the key has none.
    virtual std::string GetInfoPlist(const char* key) { return std::string(); }
    // -1: no network known.
    virtual int32_t GetNetworkType() { return -1; }
    virtual bool StartUpdatingLocation() { return false; }
    virtual void StopUpdatingLocation() {}
    virtual void OpenLocationSetting() {}
    virtual bool IsRunningOnEmulator() { return false; }
    virtual void SetKeepScreenOn(bool on) {}
    virtual std::string GetDistroId() { return std::string(); }
    virtual std::string GetGovernorInfo() { return std::string(); }
    virtual bool StartScreenRecording() { return false; }
    virtual bool StopScreenRecording() { return false; }
    virtual bool StartArkit() { return false; }
    virtual bool StopArkit() { return false; }
    virtual bool UpdateArkit() { return false; }
    virtual void HandleArkitEvents(ArkitEventCounts* counts) {}
    virtual void GetArkitAnchors(std::vector<ArkitPlane>* planes) {}
    // Both matrices are sixteen floats; false leaves them as they were.
    virtual bool GetArkitProjection(float* matrix) { return false; }
    virtual bool GetArkitTransform(float* matrix) { return false; }
    virtual bool ArkitHittestByTypes(float x, float y, int32_t types, float* transform) { return false; }
    virtual bool StartBroadcastLive(bool microphone, bool camera) { return false; }
    virtual bool StopBroadcastLive() { return false; }
    virtual bool IsSupportBroadcastLive() { return false; }
    virtual bool IsMicInBroadcastLiveEnabled() { return false; }
    virtual bool IsCamInBroadcastLiveEnabled() { return false; }
    virtual void EnableMicInBroadcastLive(bool enable) {}
    virtual void EnableCamInBroadcastLive(bool enable) {}
    virtual void SetCoreSpotlightDomainIdentifier(const char* identifier) {}
    virtual bool AddCoreSpotlight(const char* type, const char* title, const char* description, const char* image,
                                  const char* uniqueIdentifier, const char* keywords) {
        return false;
    }
    virtual void RemoveCoreSpotlightWithDomainIdentifier(const char* identifier) {}
    virtual void RemoveCoreSpotlightWithUniqueIdentifier(const char* identifier) {}
    virtual void RemoveAllCoreSpotlight() {}
    virtual void SetUserActivityType(const char* type) {}
    virtual bool SetUserActivity(const char* type, const char* title, const char* description, const char* image,
                                 const char* userInfo, const char* keywords) {
        return false;
    }
    virtual void StartDownloadSession(const char* identifier) {}
    virtual void StartDownloadSessionWithoutCancel(const char* identifier) {}
    virtual void FetchFile(const char* url, const char* destination) {}
    virtual void ResumeFetch() {}
    virtual void CancelFetch() {}
    virtual void StoreSession(const char* session) {}
    virtual std::string GetSession() { return std::string(); }

protected:
    virtual int32_t RunLoop() = 0;

    std::string programName;

private:
    bool running = false;
    std::shared_ptr<IAppEventListener> listener;
    const char* commandLine;
    std::vector<std::string> args;
};

}  // namespace zubo::toolkit
