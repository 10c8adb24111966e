#pragma once

// The platform channel over the SDK instance the client loaded: sixteen operations forward to the
// instance (each gives its empty answer when there is none), six texts are copied from it when it
// is set up, the rest do nothing or answer a fixed result. One instance per process.
#include <string>

#include "engine/social/i_channel.h"

namespace TmPluvex {
class ITmPluvex;
}

namespace zubo::social {

class Channel final : public IChannel {
public:
    static Channel& Instance();

    Channel() = default;
    ~Channel() override;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    void Initialize(const char* appId) override { SetupSdk(); }
    bool IsInit() override;
    const char* GetName() override { return name.c_str(); }
    void RegProduct(const char*, const char*, float, int32_t, const std::map<std::string, std::string>&) override {}
    bool HasProduct(const char*) override { return false; }
    void Login() override;
    void Logout() override;
    bool IsLogin() override;
    bool OrderProduct(const char* productId, const char* orderId, int32_t count, const char* description,
                      const char* extra) override;
    bool OrderProductEx(const char*, const char*, const char*, int32_t, const char*) override { return false; }
    void GetCheckedOrders(std::vector<CheckedOrder>&) override {}
    void RemoveCheckedOrders(const char*) override {}
    int32_t GetPropInt(const char* propertyName, int32_t defaultValue) override;
    void SetPropInt(const char* propertyName, int32_t value) override;
    std::string GetPropStr(const char* propertyName) override;
    void SetPropStr(const char* propertyName, const char* value) override;
    std::string GetMobileImei() override { return {}; }
    std::string GetMobileCpuName() override { return {}; }
    void SetUserInfo(const char*, const char*) override {}
    void OpenManager() override;
    void GetAnnouncementInfo() override {}
    void ExitApp() override {}
    void GuestBind() override {}
    void OpenWebView(const char* url) override;
    int32_t GetAuthType() override { return 0; }
    std::string GetAuthTypeName() override { return {}; }
    int32_t Drpf(const char* json) override;
    void OpenPauseView() override {}
    bool TryExit() override { return false; }
    void AntiAddiction(const char*) override {}
    void UpdateRank(const char*, double) override {}
    void ShowFloatButton(bool) override {}
    void OpenCompact(bool oneButton) override;
    bool HasFeature(const char*) override { return false; }
    void ShowPexen() override {}
    bool IsPexenUpdated() override { return false; }
    bool IsRealPay() override { return true; }
    void GameLoginSuccess() override;
    bool QaHasPlatform(const char*) override { return false; }
    bool QaShare(int32_t, const char*, const char*, const char*, const char*, const char*, const char*, bool,
                 bool) override {
        return false;
    }
    void PresentQrcodeScanner(const char*, int32_t) override {}
    void ShowCompactView(bool) override {}
    const char* GetAvailablePayChannels() override { return availablePayChannels.c_str(); }
    const char* GetDistributionChannel() override { return distributionChannel.c_str(); }
    const char* GetSdkVersion() override { return sdkVersion.c_str(); }
    const char* GetUdid() override { return udid.c_str(); }
    const char* GetPlatform() override { return platform.c_str(); }
    std::string GetPayChannelByPid(const char* productId) override;
    void AdTrackEvent(const char*, const char*) override {}
    void SetPriceLocaleIds(char** ids) override;
    char** GetPriceLocaleIds() override { return priceLocaleIds; }
    void RealExtendFunc(const char* text) override;
    void ExtendFunc(const char* text) override;

    // Sets the SDK up and copies its texts; without an SDK it logs so and keeps the texts.
    void SetupSdk();

private:
    std::string name;
    std::string availablePayChannels;
    std::string distributionChannel;
    std::string sdkVersion;
    std::string udid;
    std::string platform;
    char** priceLocaleIds = nullptr;
};

// The SDK instance the client holds; null without the client or the SDK.
TmPluvex::ITmPluvex* CurrentSdk();

}  // namespace zubo::social
