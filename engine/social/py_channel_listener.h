#pragma once

// Carries the platform's events to the scripts: each event calls one of the 17 callbacks the
// scripts set on the channel object, through a strong holder of the callable made by the script
// host's factory, with the interpreter lock held. An event whose callback is not set is dropped.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/client/interface/i_channel_listener.h"

namespace script {
class ICallableScriptObject;
class IScriptFactory;
struct ScriptObject;
}  // namespace script
namespace zubo::python {
class IPython;
}

namespace zubo::social {

// The callbacks in the order of the channel object's slots and the listener's holders.
enum class ChannelCallback : int {
    kInitSdk,
    kLeaveSdk,
    kLogin,
    kRealnameVerify,
    kRealExtendFunc,
    kLogout,
    kOrder,
    kIsPexenUpdated,
    kWebView,
    kShare,
    kCodeScan,
    kExitApp,
    kDownload,
    kFyrosProbe,
    kFyrosHarbor,
    kFyrosQos,
    kManagerViewClose,
};
inline constexpr size_t kChannelCallbackCount = 17;

class PyChannelListener final : public toolkit::IChannelListener {
public:
    PyChannelListener(python::IPython* python, script::IScriptFactory* factory);
    ~PyChannelListener() override;
    PyChannelListener(const PyChannelListener&) = delete;
    PyChannelListener& operator=(const PyChannelListener&) = delete;

    // Releases the present holder first; a null callable leaves the slot empty.
    void SetCallback(ChannelCallback which, script::ScriptObject* callable);
    bool HasCallback(ChannelCallback which) const { return holders[static_cast<size_t>(which)] != nullptr; }

    void OnInitFinish(int32_t code) override;
    void OnLeaveSdk(int32_t code) override;
    void OnLogin(int32_t code) override;
    void OnLogout(int32_t code) override;
    void OnRealnameVerify(int32_t code) override;
    void OnRealExtendFunc(const char* text) override;
    void OnOrderCheck(const char* orderId, int32_t status, const char* text) override;
    void OnPexenUpdated(bool updated) override;
    void OnWebView(const char* first, const char* second) override;
    void OnManagerViewClose() override;
    bool IsInitFinished() override { return initFinished; }
    void OnShare(bool result) override;
    void OnCodeScan(int32_t code, const char* text) override;
    void OnExitApp() override;
    void OnDownload(const char* text, bool finished) override;
    void SetUiState(int32_t state) override { uiState = state; }
    int32_t GetUiState() override { return uiState; }
    void OnFyrosResult(int32_t kind, const char* text) override;

private:
    // One argument of a callback's tuple.
    struct Argument {
        enum class Kind { kInt, kBool, kText } kind;
        int32_t number;
        const char* text;
    };
    static Argument Int(int32_t value) { return {Argument::Kind::kInt, value, nullptr}; }
    static Argument Bool(bool value) { return {Argument::Kind::kBool, value ? 1 : 0, nullptr}; }
    // Null stands for the empty text.
    static Argument Text(const char* value) { return {Argument::Kind::kText, 0, value != nullptr ? value : ""}; }

    // Calls the callback with a tuple of the arguments, or with no tuple at all when withTuple
    // is false.
    void Fire(ChannelCallback which, std::initializer_list<Argument> arguments, bool withTuple = true);

    python::IPython* python;
    script::IScriptFactory* factory;
    script::ICallableScriptObject* holders[kChannelCallbackCount] = {};
    bool initFinished = false;
    int32_t uiState = 0;
};

}  // namespace zubo::social
