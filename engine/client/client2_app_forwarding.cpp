#include "engine/client/client2.h"

#include "engine/client/zubo_app.h"

// The operations of the client interface that the application object answers: the platform
// work lies there; the client only forwards, with an empty answer while no application is set.
namespace zubo::client {

bool Client2::IsOutlawDevice() { return app != nullptr && app->IsOutlawDevice(); }

std::vector<std::string> Client2::GetRunningProcess() {
    return app != nullptr ? app->GetRunningProcess() : std::vector<std::string>();
}

bool Client2::IsBluetoothHeadsetConnected() { return app != nullptr && app->IsBluetoothHeadsetConnected(); }

void Client2::SetClipboardText(const char* text) {
    if (app != nullptr) {
        app->SetClipboardText(text);
    }
}

bool Client2::GetClipboardText(std::string* text) {
    if (text != nullptr) {
        text->clear();
    }
    return app != nullptr && app->GetClipboardText(text);
}

std::string Client2::GetUdid() { return app != nullptr ? app->GetMacAddress() : std::string(); }

std::string Client2::GetAppMetaData(const char* first, const char* second) {
    return app != nullptr ? app->GetAppMetaData(first, second) : std::string();
}

std::vector<std::string> Client2::GetIpInfo() { return app != nullptr ? app->GetIpInfo() : std::vector<std::string>(); }

int32_t Client2::ScheduleNotice(int32_t delaySeconds, int32_t badgeNumber, const char* text, const char* soundName) {
    return app != nullptr ? app->ScheduleNotice(delaySeconds, badgeNumber, text, soundName) : 0;
}

bool Client2::CancelNotice(int32_t id) { return app != nullptr && app->CancelNotice(id); }

void Client2::RequestPushService() {
    if (app != nullptr) {
        app->RequestPushService();
    }
}

void Client2::CancelAllNotifications() {
    if (app != nullptr) {
        app->CancelAllNotifications();
    }
}

bool Client2::OpenUrl(const char* address) { return app != nullptr && app->OpenUrl(address); }

void Client2::OpenGmWebView(const char* roleId, const char* reference) {
    if (app != nullptr) {
        app->OpenGmWebView(roleId, reference);
    }
}

void Client2::SetRoleId(const char* roleId) {
    if (app != nullptr) {
        app->SetRoleId(roleId);
    }
}

void Client2::ShowAppstoreRatebox(const char* appId) {
    if (app != nullptr) {
        app->ShowAppstoreRatebox(appId);
    }
}

void Client2::ShowGmFloatButton(bool show, const char* roleId, const char* message) {
    if (app != nullptr) {
        app->ShowGmFloatButton(show, roleId, message);
    }
}

void Client2::SetKobridgeToken(const char* token) {
    if (app != nullptr) {
        app->SetKobridgeToken(token);
    }
}

void Client2::OpenWebPage(const char* address) {
    if (app != nullptr) {
        app->OpenWebPage(address);
    }
}

void Client2::CloseWebPage() {
    if (app != nullptr) {
        app->CloseWebPage();
    }
}

void Client2::StartVibrate(int32_t milliseconds) {
    if (app != nullptr) {
        app->StartVibrate(milliseconds);
    }
}

void Client2::StopVibrate() {
    if (app != nullptr) {
        app->StopVibrate();
    }
}

std::string Client2::GetInfoPlist(const char* key) { return app != nullptr ? app->GetInfoPlist(key) : std::string(); }

std::string Client2::GetMacAddress() { return app != nullptr ? app->GetMacAddressString() : std::string(); }

std::vector<std::string> Client2::GetAppArgs() { return app != nullptr ? app->GetArgs() : std::vector<std::string>(); }

std::string Client2::UniversalLogInfo() { return app != nullptr ? app->GetDeviceInfo() : std::string(); }

int32_t Client2::GetNetworkType() { return app != nullptr ? app->GetNetworkType() : -1; }

bool Client2::StartUpdatingLocation() { return app != nullptr && app->StartUpdatingLocation(); }

void Client2::StopUpdatingLocation() {
    if (app != nullptr) {
        app->StopUpdatingLocation();
    }
}

void Client2::OpenLocationSetting() {
    if (app != nullptr) {
        app->OpenLocationSetting();
    }
}

bool Client2::IsRunningOnEmulator() { return app != nullptr && app->IsRunningOnEmulator(); }

bool Client2::Restart() { return app != nullptr && app->Restart(); }

void Client2::SetKeepScreenOn(bool on) {
    if (app != nullptr) {
        app->SetKeepScreenOn(on);
    }
}

std::string Client2::GetDistroId() { return app != nullptr ? app->GetDistroId() : std::string(); }

std::string Client2::GetGovernorInfo() { return app != nullptr ? app->GetGovernorInfo() : std::string(); }

float Client2::GetBatteryLevel() { return app != nullptr ? app->GetBatteryLevel() : -1.0f; }

bool Client2::StartScreenRecording() { return app != nullptr && app->StartScreenRecording(); }

bool Client2::StopScreenRecording() { return app != nullptr && app->StopScreenRecording(); }

bool Client2::StartArkit() { return app != nullptr && app->StartArkit(); }

bool Client2::StopArkit() { return app != nullptr && app->StopArkit(); }

bool Client2::UpdateArkit() { return app != nullptr && app->UpdateArkit(); }

void Client2::HandleArkitEvents(toolkit::ArkitEventCounts* counts) {
    if (app != nullptr) {
        app->HandleArkitEvents(counts);
    }
}

void Client2::GetArkitAnchors(std::vector<toolkit::ArkitPlane>* planes) {
    if (app != nullptr) {
        app->GetArkitAnchors(planes);
    }
}

bool Client2::GetArkitProjection(float* matrix) { return app != nullptr && app->GetArkitProjection(matrix); }

bool Client2::GetArkitTransform(float* matrix) { return app != nullptr && app->GetArkitTransform(matrix); }

bool Client2::ArkitHittestByTypes(float x, float y, int32_t types, float* transform) {
    return app != nullptr && app->ArkitHittestByTypes(x, y, types, transform);
}

bool Client2::StartBroadcastLive(bool microphone, bool camera) {
    return app != nullptr && app->StartBroadcastLive(microphone, camera);
}

bool Client2::StopBroadcastLive() { return app != nullptr && app->StopBroadcastLive(); }

bool Client2::IsSupportBroadcastLive() { return app != nullptr && app->IsSupportBroadcastLive(); }

bool Client2::IsMicInBroadcastLiveEnabled() { return app != nullptr && app->IsMicInBroadcastLiveEnabled(); }

bool Client2::IsCamInBroadcastLiveEnabled() { return app != nullptr && app->IsCamInBroadcastLiveEnabled(); }

void Client2::EnableMicInBroadcastLive(bool enable) {
    if (app != nullptr) {
        app->EnableMicInBroadcastLive(enable);
    }
}

void Client2::EnableCamInBroadcastLive(bool enable) {
    if (app != nullptr) {
        app->EnableCamInBroadcastLive(enable);
    }
}

void Client2::SetCoreSpotlightDomainIdentifier(const char* identifier) {
    if (app != nullptr) {
        app->SetCoreSpotlightDomainIdentifier(identifier);
    }
}

bool Client2::AddCoreSpotlight(const char* type, const char* title, const char* description, const char* image,
                               const char* uniqueIdentifier, const char* keywords) {
    return app != nullptr && app->AddCoreSpotlight(type, title, description, image, uniqueIdentifier, keywords);
}

void Client2::RemoveCoreSpotlightWithDomainIdentifier(const char* identifier) {
    if (app != nullptr) {
        app->RemoveCoreSpotlightWithDomainIdentifier(identifier);
    }
}

void Client2::RemoveCoreSpotlightWithUniqueIdentifier(const char* identifier) {
    if (app != nullptr) {
        app->RemoveCoreSpotlightWithUniqueIdentifier(identifier);
    }
}

void Client2::RemoveAllCoreSpotlight() {
    if (app != nullptr) {
        app->RemoveAllCoreSpotlight();
    }
}

void Client2::SetUserActivityType(const char* type) {
    if (app != nullptr) {
        app->SetUserActivityType(type);
    }
}

bool Client2::SetUserActivity(const char* type, const char* title, const char* description, const char* image,
                              const char* userInfo, const char* keywords) {
    return app != nullptr && app->SetUserActivity(type, title, description, image, userInfo, keywords);
}

void Client2::StartDownloadSession(const char* identifier) {
    if (app != nullptr) {
        app->StartDownloadSession(identifier);
    }
}

void Client2::StartDownloadSessionWithoutCancel(const char* identifier) {
    if (app != nullptr) {
        app->StartDownloadSessionWithoutCancel(identifier);
    }
}

void Client2::FetchFile(const char* url, const char* destination) {
    if (app != nullptr) {
        app->FetchFile(url, destination);
    }
}

void Client2::ResumeFetch() {
    if (app != nullptr) {
        app->ResumeFetch();
    }
}

void Client2::CancelFetch() {
    if (app != nullptr) {
        app->CancelFetch();
    }
}

const char* Client2::GetAppName() { return app != nullptr ? app->GetProgramName().c_str() : ""; }

void Client2::StoreSession(const char* session) {
    if (app != nullptr) {
        app->StoreSession(session);
    }
}

std::string Client2::GetSession() { return app != nullptr ? app->GetSession() : std::string(); }

}  // namespace zubo::client
