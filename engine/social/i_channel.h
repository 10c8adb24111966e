/*
 * Sets the contract between the game and a platform SDK, together with the record for one paid
 * order. Channel fulfils it by forwarding to the SDK, by answering from stored texts or by doing
 * nothing, and the script type calls it through an IChannel pointer. Calls returning void report
 * no failure, and a false or empty answer can also mean that no SDK is there.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zubo::social {

// One paid order as the platform reports it.
struct CheckedOrder {
    std::string order_id;
    std::string product_id;
    std::string receipt_data;
    // Starts at 0 so that a record nobody filled holds a defined number; the strings start empty
    // by themselves.
    int32_t order_status = 0;
    std::string currency_for_log;
    std::string price_for_log;
};

// The platform channel: the bridge to the maker's platform SDK. Main thread only.
class IChannel {
public:
    virtual ~IChannel() = default;
    // Channel ignores appId and may be initialised again, which copies the SDK's texts anew.
    virtual void Initialize(const char* appId) = 0;
    virtual bool IsInit() = 0;
    // The pointer belongs to the channel; in Channel it lasts until a setup replaces the text.
    virtual const char* GetName() = 0;
    virtual void RegProduct(const char* id, const char* name, float price, int32_t ratio,
                            const std::map<std::string, std::string>& pids) = 0;
    virtual bool HasProduct(const char* id) = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual bool IsLogin() = 0;
    // Extra may be null.
    virtual bool OrderProduct(const char* productId, const char* orderId, int32_t count, const char* description,
                              const char* extra) = 0;
    // Extra stands third here but last in OrderProduct, so an argument list cannot simply be
    // carried over.
    virtual bool OrderProductEx(const char* productId, const char* orderId, const char* extra, int32_t count,
                                const char* description) = 0;
    // Channel leaves the vector as it was, so entries already in it stay.
    virtual void GetCheckedOrders(std::vector<CheckedOrder>& orders) = 0;
    virtual void RemoveCheckedOrders(const char* orderId) = 0;
    virtual int32_t GetPropInt(const char* name, int32_t defaultValue) = 0;
    virtual void SetPropInt(const char* name, int32_t value) = 0;
    virtual std::string GetPropStr(const char* name) = 0;
    virtual void SetPropStr(const char* name, const char* value) = 0;
    virtual std::string GetMobileImei() = 0;
    virtual std::string GetMobileCpuName() = 0;
    virtual void SetUserInfo(const char* name, const char* value) = 0;
    virtual void OpenManager() = 0;
    virtual void GetAnnouncementInfo() = 0;
    virtual void ExitApp() = 0;
    virtual void GuestBind() = 0;
    virtual void OpenWebView(const char* url) = 0;
    virtual int32_t GetAuthType() = 0;
    virtual std::string GetAuthTypeName() = 0;
    virtual int32_t Drpf(const char* json) = 0;
    virtual void OpenPauseView() = 0;
    virtual bool TryExit() = 0;
    virtual void AntiAddiction(const char* text) = 0;
    virtual void UpdateRank(const char* rankType, double score) = 0;
    virtual void ShowFloatButton(bool visible) = 0;
    virtual void OpenCompact(bool oneButton) = 0;
    virtual bool HasFeature(const char* feature) = 0;
    virtual void ShowPexen() = 0;
    virtual bool IsPexenUpdated() = 0;
    // Channel answers true without asking the SDK.
    virtual bool IsRealPay() = 0;
    virtual void GameLoginSuccess() = 0;
    virtual bool QaHasPlatform(const char* platform) = 0;
    virtual bool QaShare(int32_t channel, const char* title, const char* text, const char* desc, const char* link,
                         const char* imagePath, const char* thumbImagePath, bool useSetImage,
                         bool setThumbByImagePath) = 0;
    virtual void PresentQrcodeScanner(const char* extra, int32_t requestCode) = 0;
    virtual void ShowCompactView(bool onlyYes) = 0;
    virtual const char* GetAvailablePayChannels() = 0;
    virtual const char* GetDistributionChannel() = 0;
    virtual const char* GetSdkVersion() = 0;
    virtual const char* GetUdid() = 0;
    virtual const char* GetPlatform() = 0;
    virtual std::string GetPayChannelByPid(const char* productId) = 0;
    virtual void AdTrackEvent(const char* event, const char* json) = 0;
    // Takes the array over: null-terminated, its texts and itself from new[]; null for none.
    virtual void SetPriceLocaleIds(char** ids) = 0;
    // The channel keeps ownership: the array is valid until SetPriceLocaleIds is given another
    // one, and null when no ids are stored.
    virtual char** GetPriceLocaleIds() = 0;
    virtual void RealExtendFunc(const char* text) = 0;
    // Channel sends both this and RealExtendFunc to the same SDK operation.
    virtual void ExtendFunc(const char* text) = 0;
};

}  // namespace zubo::social
