#include "engine/social/social_script_module.h"

#include <Python.h>

#include <memory>

#include "engine/client/i_client.h"
#include "engine/client/win32_window.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/i_python.h"
#include "engine/python/i_script_factory.h"
#include "engine/social/channel.h"
#include "engine/social/py_channel.h"
#include "engine/social/py_channel_listener.h"
#include "engine/social/social_docs.h"
#include "engine/social/social_services.h"

namespace zubo::social {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

struct ModuleOwner {
    using Native = SocialServices;
    static constexpr bool kFindFirst = true;
    static SocialServices* Find(PyObject*) { return &GetSocialServices(); }
};

// A new reference to the one channel object, made on the first call.
PyObject* GetChannel(SocialServices& services) {
    if (services.channelObject == nullptr) {
        services.channelObject = NewChannelObject(&Channel::Instance());
        if (services.channelObject == nullptr) {
            return nullptr;
        }
    }
    Py_INCREF(services.channelObject);
    return services.channelObject;
}

constexpr struct {
    const char* name;
    long value;
} kConstants[] = {
    {"SOCIAL_UNKNOWN", 0},
    {"SOCIAL_KOVAL", 1},
    {"SOCIAL_WEIXIN", 3},
    {"SOCIAL_SINA_WEIBO", 2},
    {"SOCIAL_QQ", 4},
    {"SOCIAL_TESSARI", 5},
    {"E_LS_NOT_LOGIN", 0},
    {"E_LS_LOGIN_OK", 1},
    {"E_LS_NEED_GS_CONFIRM", 2},
    {"OK", 0},
    {"FAILED", 1},
    {"NOLOGIN", 2},
    {"NEED_RELOGIN", 3},
    {"S_PREPARING", 0},
    {"S_SDK_CHECKING", 1},
    {"S_SDK_CHECK_OK", 2},
    {"S_SDK_CHECK_ERR", 3},
    {"S_GS_CHECKING", 4},
    {"S_GS_CHECK_OK", 5},
    {"S_GS_CHECK_ERR", 6},
    {"S_WRONG_PRODUCT_ID", 7},
    {"SOCIAL_SHARE_OK", 0},
    {"SOCIAL_SHARE_CANCEL", 1},
    {"SOCIAL_SHARE_FAIL", 2},
    {"SUPPORT_WIN32_COMPACT", 1},
};

PyMethodDef* ModuleFunctions() {
    static PyMethodDef functions[] = {
        TargetFunction<"get_channel", "", ModuleOwner, &GetChannel>(docs::Of("get_channel")),
        kEndOfTable,
    };
    return functions;
}

toolkit::Win32Window* ClientWindow(const SocialServices& services) {
    return services.client != nullptr ? services.client->GetWindow() : nullptr;
}

}  // namespace

void SetUpScriptSide() {
    PyObject* module = python::bind::CreateModule({"social", "Social software / publish channel", ModuleFunctions()});
    if (module == nullptr) {
        PyErr_Clear();
        return;
    }
    for (const auto& constant : kConstants) {
        PyModule_AddIntConstant(module, constant.name, constant.value);
    }
    PyTypeObject* type = ReadyChannelType();
    if (type == nullptr) {
        PyErr_Clear();
        return;
    }
    Py_INCREF(type);
    PyModule_AddObject(module, "channel", reinterpret_cast<PyObject*>(type));
    SocialServices& services = GetSocialServices();
    if (services.scriptSideReady) {
        return;
    }
    services.channelObject = nullptr;
    services.listener = std::make_shared<PyChannelListener>(services.python, script::GetScriptFactory());
    if (toolkit::Win32Window* window = ClientWindow(services)) {
        window->SetChannelListener(services.listener);
    }
    services.scriptSideReady = true;
}

void TearDownScriptSide() {
    SocialServices& services = GetSocialServices();
    if (!services.scriptSideReady) {
        return;
    }
    if (services.channelObject != nullptr) {
        const int32_t state = services.python != nullptr ? services.python->EnsureGIL() : 0;
        Py_CLEAR(services.channelObject);
        if (services.python != nullptr) {
            services.python->ReleaseGIL(state);
        }
    }
    services.listener.reset();
    services.scriptSideReady = false;
    if (toolkit::Win32Window* window = ClientWindow(services)) {
        window->SetChannelListener(nullptr);
    }
}

}  // namespace zubo::social
