#pragma once

#include <cstddef>
#include <cstdint>

// The maker's platform SDK ("TmPluvexZpay.dll"), an outside library loaded at run time: the
// entry points it exports and the interfaces its instance and its callback receiver share
// with the program.
namespace TmPluvex {

// An order as the program hands it to the SDK and the SDK reports it back; texts belong to the
// side that made the record and live during the call. The defaults are those of a new order.
struct PluvexOrderRecord {
    const char* orderId = "";
    const char* productId = "";
    int32_t count = 1;
    int32_t reserved = 0;
    double amount = 0.0;
    const char* text = "";
    const char* extraText1 = "";
    const char* extraText2 = "";
    int32_t status = 0;
    const char* extraText3 = "";
    const char* description = "";
    // Null when the order has none.
    const char* extra = nullptr;
    const char* moreTexts[4] = {"", "", "", ""};
    int32_t moreValues[3] = {0, 0, 0};
    const char* lastTexts[2] = {"", ""};
    int32_t flag = -1;
    const char* trailingTexts[5] = {"", "", "", "", ""};
};

// The SDK's log lines reach the program through one of these.
using PluvexLogFunction = void (*)(const char* text);

// The program's receiver of the SDK's events, called on the thread that pumps the SDK.
class ITmPluvexDelgate {
public:
    virtual ~ITmPluvexDelgate() = default;
    virtual void onInitFinish(int32_t code) = 0;
    virtual void onLoginFinish(int32_t code) = 0;
    virtual void onLogoutFinish(int32_t code) = 0;
    virtual void onOrderCheck(const PluvexOrderRecord* record) = 0;
    // Events this program does not act on.
    virtual void onPairEventA(int32_t first, int32_t second) = 0;
    virtual void onPairEventB(int32_t first, int32_t second) = 0;
    virtual void onSixValueEvent(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) = 0;
    virtual void onValueEventA(int32_t value) = 0;
    virtual void onValueEventB(int32_t value) = 0;
    virtual void onValueEventC(int32_t value) = 0;
};

// The SDK's instance.
class ITmPluvex {
public:
    virtual ~ITmPluvex() = default;
    // The receiver stays the program's; null stops the events.
    virtual void setDelegate(ITmPluvexDelgate* delegate) = 0;
    // Once per frame with the seconds since the last call.
    virtual void update(float seconds) = 0;
    // The game asks to close.
    virtual void onQuitRequest() = 0;

    // The channel's operations. Texts answered belong to the SDK: the caller copies them at once.
    virtual bool isLogin() = 0;
    virtual const char* getChannelName() = 0;
    virtual const char* getSdkVersion() = 0;
    virtual const char* getPlatform() = 0;
    virtual const char* getPayChannelByPid(const char* productId) = 0;
    virtual void setLogFunction(PluvexLogFunction log) = 0;
    virtual const char* getUdid() = 0;
    virtual int32_t getPropInt(const char* name, int32_t defaultValue) = 0;
    virtual void setPropInt(const char* name, int32_t value) = 0;
    virtual const char* getPropStr(const char* name) = 0;
    virtual void setPropStr(const char* name, const char* value) = 0;
    // Answers with onInitFinish.
    virtual void init() = 0;
    // Answer with onLoginFinish and onLogoutFinish.
    virtual void login() = 0;
    virtual void logout() = 0;
    virtual void gameLoginSuccess() = 0;
    // The record lives during the call only; the result comes with onOrderCheck.
    virtual void orderProduct(const PluvexOrderRecord* order) = 0;
    virtual void openManager() = 0;
    virtual void openWebView(const char* url) = 0;
    // The user agreement page, with one confirm button or with confirm and cancel.
    virtual void showUserAgreement(bool oneButton) = 0;
    // A data report (JSON); 0 when accepted.
    virtual int32_t drpf(const char* json) = 0;
    virtual void extendFunc(const char* text) = 0;
};

// Exported entry points.
using GetPluvexInstanceFunction = ITmPluvex* (*)(int32_t flags);
using PluvexMallocFunction = void* (*)(size_t bytes);
using PluvexFreeFunction = void (*)(void* block);

inline constexpr const char* kLibraryName = "TmPluvexZpay.dll";
inline constexpr const char* kGetInstanceEntry = "getPluvexInstance";
inline constexpr const char* kMallocEntry = "PluvexMalloc";
inline constexpr const char* kFreeEntry = "PluvexFree";

}  // namespace TmPluvex
