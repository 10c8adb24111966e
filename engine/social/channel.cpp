/*
 * Forwards the game's platform calls to the SDK instance held by the client. Calls look the
 * instance up afresh through CurrentSdk, so the channel stores no SDK pointer and still answers
 * when there is none. SetupSdk passes the service address, starts the SDK and copies its texts
 * into members, from which the header's getters answer without asking the SDK again. Whether
 * initialisation has finished is read from the window's channel listener instead.
 */
#include "engine/social/channel.h"

#include <cstring>

#include "engine/client/i_client.h"
#include "engine/client/tm_pluvex.h"
#include "engine/client/win32_window.h"
#include "engine/client/interface/i_channel_listener.h"
#include "engine/social/social_services.h"
#include "engine/utils/log_front.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::social {

namespace {

constexpr int32_t kSdkLogLevel = 0;
constexpr const char* kServiceKey = "PLUVEX_JF_GAS3_URL";
constexpr const char* kServicePath = "/t62/sdk/";

utils::ZuboConfigItem<std::string> g_serviceEndpoint(
    "social", "PluvexServiceEndpoint", "",
    "The platform SDK's service address (scheme and host, no trailing slash); the SDK is handed it "
    "followed by \"/t62/sdk/\" when the scripts initialise the channel.");

std::string Copied(const char* text) { return text != nullptr ? text : ""; }

void FreeIds(char** ids) {
    if (ids == nullptr) {
        return;
    }
    // Relies on a null after the last text; the array and its texts must come from new[] to match
    // the deletes.
    for (char** id = ids; *id != nullptr; ++id) {
        delete[] * id;
    }
    delete[] ids;
}

// The SDK's operation, or its empty answer (false, 0, null) when there is no SDK.
template <typename Result, typename... Parameters, typename... Arguments>
Result Forward(Result (TmPluvex::ITmPluvex::*operation)(Parameters...), Arguments... arguments) {
    TmPluvex::ITmPluvex* sdk = CurrentSdk();
    if (sdk == nullptr) {
        // For a void operation this is a void expression, so one template serves calls with and
        // without an answer.
        return Result();
    }
    return (sdk->*operation)(arguments...);
}

void LogSdkLine(const char* text) { common::LogMessage(kSdkLogLevel, "Pluvex log: %s", text != nullptr ? text : ""); }

}  // namespace

TmPluvex::ITmPluvex* CurrentSdk() {
    client::IClient* client = GetSocialServices().client;
    return client != nullptr ? client->GetSdkInstance() : nullptr;
}

Channel& Channel::Instance() {
    static Channel channel;
    return channel;
}

Channel::~Channel() { FreeIds(priceLocaleIds); }

void Channel::SetupSdk() {
    TmPluvex::ITmPluvex* sdk = CurrentSdk();
    if (sdk == nullptr) {
        common::LogMessage(kSdkLogLevel, "Pluvex instance not created");
        return;
    }
    // The address goes in before init, and the joined text is a temporary that lasts only for this
    // call.
    sdk->setPropStr(kServiceKey, (g_serviceEndpoint.value + kServicePath).c_str());
    sdk->init();
    // A repeated setup replaces these strings, which ends the pointers that earlier getter calls
    // returned.
    name = Copied(sdk->getChannelName());
    // This text and the next have no SDK call of their own and repeat the name.
    availablePayChannels = name;
    distributionChannel = name;
    sdkVersion = Copied(sdk->getSdkVersion());
    udid = Copied(sdk->getUdid());
    platform = Copied(sdk->getPlatform());
    // Set last, so on a first setup the lines the SDK writes during init do not come through
    // LogSdkLine.
    sdk->setLogFunction(&LogSdkLine);
}

bool Channel::IsInit() {
    client::IClient* client = GetSocialServices().client;
    toolkit::Win32Window* window = client != nullptr ? client->GetWindow() : nullptr;
    // A missing client, window or listener reads as not initialised; the shared pointer keeps the
    // listener alive during the question.
    const std::shared_ptr<toolkit::IChannelListener> listener =
        window != nullptr ? window->GetChannelListener() : nullptr;
    return listener != nullptr && listener->IsInitFinished();
}

void Channel::Login() { Forward(&TmPluvex::ITmPluvex::login); }

void Channel::Logout() { Forward(&TmPluvex::ITmPluvex::logout); }

bool Channel::IsLogin() { return Forward(&TmPluvex::ITmPluvex::isLogin); }

bool Channel::OrderProduct(const char* productId, const char* orderId, int32_t count, const char* description,
                           const char* extra) {
    TmPluvex::ITmPluvex* sdk = CurrentSdk();
    if (sdk == nullptr) {
        return false;
    }
    TmPluvex::PluvexOrderRecord order;
    order.orderId = orderId;
    order.productId = productId;
    order.count = count;
    order.description = description;
    order.extra = extra;
    sdk->orderProduct(&order);
    // True means the order was handed to the SDK, not that it was paid.
    return true;
}

// Without an SDK the answer is 0, not defaultValue, which only the SDK sees.
int32_t Channel::GetPropInt(const char* propertyName, int32_t defaultValue) {
    return Forward(&TmPluvex::ITmPluvex::getPropInt, propertyName, defaultValue);
}

void Channel::SetPropInt(const char* propertyName, int32_t value) {
    Forward(&TmPluvex::ITmPluvex::setPropInt, propertyName, value);
}

std::string Channel::GetPropStr(const char* propertyName) {
    return Copied(Forward(&TmPluvex::ITmPluvex::getPropStr, propertyName));
}

void Channel::SetPropStr(const char* propertyName, const char* value) {
    Forward(&TmPluvex::ITmPluvex::setPropStr, propertyName, value);
}

void Channel::OpenManager() { Forward(&TmPluvex::ITmPluvex::openManager); }

void Channel::OpenWebView(const char* url) { Forward(&TmPluvex::ITmPluvex::openWebView, url); }

int32_t Channel::Drpf(const char* json) { return Forward(&TmPluvex::ITmPluvex::drpf, json); }

void Channel::OpenCompact(bool oneButton) { Forward(&TmPluvex::ITmPluvex::showUserAgreement, oneButton); }

void Channel::GameLoginSuccess() { Forward(&TmPluvex::ITmPluvex::gameLoginSuccess); }

std::string Channel::GetPayChannelByPid(const char* productId) {
    return Copied(Forward(&TmPluvex::ITmPluvex::getPayChannelByPid, productId));
}

void Channel::SetPriceLocaleIds(char** ids) {
    // Setting the very array GetPriceLocaleIds returned must not free it, as the same pointer is
    // stored again below.
    if (ids != priceLocaleIds) {
        FreeIds(priceLocaleIds);
    }
    priceLocaleIds = ids;
}

void Channel::RealExtendFunc(const char* text) { Forward(&TmPluvex::ITmPluvex::extendFunc, text); }

void Channel::ExtendFunc(const char* text) { Forward(&TmPluvex::ITmPluvex::extendFunc, text); }

}  // namespace zubo::social
