#include "engine/social/py_channel_listener.h"

#include <Python.h>

#include "engine/python/i_python.h"
#include "engine/python/i_script_factory.h"

namespace zubo::social {

PyChannelListener::PyChannelListener(python::IPython* python, script::IScriptFactory* factory)
    : python(python), factory(factory) {}

PyChannelListener::~PyChannelListener() {
    for (script::ICallableScriptObject*& holder : holders) {
        if (holder != nullptr) {
            holder->Release();
            holder = nullptr;
        }
    }
}

void PyChannelListener::SetCallback(ChannelCallback which, script::ScriptObject* callable) {
    script::ICallableScriptObject*& holder = holders[static_cast<size_t>(which)];
    if (holder != nullptr) {
        holder->Release();
        holder = nullptr;
    }
    if (callable != nullptr && factory != nullptr) {
        holder = factory->NewCallable(callable);
    }
}

void PyChannelListener::Fire(ChannelCallback which, std::initializer_list<Argument> arguments, bool withTuple) {
    script::ICallableScriptObject* holder = holders[static_cast<size_t>(which)];
    if (holder == nullptr || python == nullptr || factory == nullptr) {
        return;
    }
    const int32_t state = python->EnsureGIL();
    script::ScriptObject* tuple = nullptr;
    if (withTuple) {
        tuple = factory->NewSequence(static_cast<int32_t>(arguments.size()), 0);
        int32_t index = 0;
        for (const Argument& argument : arguments) {
            script::ScriptObject* item = argument.kind == Argument::Kind::kText   ? factory->NewString(argument.text)
                                         : argument.kind == Argument::Kind::kBool ? factory->NewBool(argument.number)
                                                                                  : factory->NewInt(argument.number);
            if (tuple != nullptr) {
                factory->SetSequenceItem(tuple, index++, item);
            }
        }
    }
    if (!withTuple || tuple != nullptr) {
        holder->Call(tuple);
    } else {
        PyErr_Clear();
    }
    Py_XDECREF(reinterpret_cast<PyObject*>(tuple));
    python->ReleaseGIL(state);
}

void PyChannelListener::OnInitFinish(int32_t code) {
    initFinished = true;
    Fire(ChannelCallback::kInitSdk, {Int(code)});
}

void PyChannelListener::OnLeaveSdk(int32_t code) { Fire(ChannelCallback::kLeaveSdk, {Int(code)}); }

void PyChannelListener::OnLogin(int32_t code) { Fire(ChannelCallback::kLogin, {Int(code)}); }

void PyChannelListener::OnLogout(int32_t code) { Fire(ChannelCallback::kLogout, {Int(code)}); }

void PyChannelListener::OnRealnameVerify(int32_t code) { Fire(ChannelCallback::kRealnameVerify, {Int(code)}); }

void PyChannelListener::OnRealExtendFunc(const char* text) { Fire(ChannelCallback::kRealExtendFunc, {Text(text)}); }

void PyChannelListener::OnOrderCheck(const char* orderId, int32_t status, const char* text) {
    Fire(ChannelCallback::kOrder, {Text(orderId), Int(status), Text(text)});
}

void PyChannelListener::OnPexenUpdated(bool updated) { Fire(ChannelCallback::kIsPexenUpdated, {Int(updated ? 1 : 0)}); }

void PyChannelListener::OnWebView(const char* first, const char* second) {
    Fire(ChannelCallback::kWebView, {Text(first), Text(second)});
}

void PyChannelListener::OnManagerViewClose() { Fire(ChannelCallback::kManagerViewClose, {}, false); }

void PyChannelListener::OnShare(bool result) { Fire(ChannelCallback::kShare, {Bool(result)}); }

void PyChannelListener::OnCodeScan(int32_t code, const char* text) {
    Fire(ChannelCallback::kCodeScan, {Int(code), Text(text)});
}

void PyChannelListener::OnExitApp() { Fire(ChannelCallback::kExitApp, {}); }

void PyChannelListener::OnDownload(const char* text, bool finished) {
    Fire(ChannelCallback::kDownload, {Text(text), Bool(finished)});
}

void PyChannelListener::OnFyrosResult(int32_t kind, const char* text) {
    constexpr ChannelCallback kByKind[] = {ChannelCallback::kFyrosProbe, ChannelCallback::kFyrosHarbor,
                                           ChannelCallback::kFyrosQos};
    if (kind >= 1 && kind <= 3) {
        Fire(kByKind[kind - 1], {Text(text)});
    }
}

}  // namespace zubo::social
