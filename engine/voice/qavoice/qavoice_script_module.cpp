#include "engine/voice/qavoice/qavoice_script_module.h"

#include <Python.h>

#include <memory>
#include <string>

#include "engine/client/i_client.h"
#include "engine/client/win32_window.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/voice/qavoice/qa_voice.h"
#include "engine/voice/qavoice/qa_voice_listener.h"
#include "engine/voice/qavoice/qavoice_services.h"
#include "engine/voice/qavoice/script_callback.h"

namespace zubo::qavoice {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

struct BridgeOwner {
    using Native = IQaVoice;
    static constexpr bool kFindFirst = true;
    static IQaVoice* Find(PyObject*) { return &CQaVoice::Instance(); }
};

void SetPropStr(IQaVoice& bridge, const char* key, const char* value) { bridge.SetPropStr(key, value); }
std::string GetPropStr(IQaVoice& bridge, const char* key) { return bridge.GetPropStr(key); }
void StartRecord(IQaVoice& bridge, const char* text) { bridge.StartRecord(text); }
void StartPlayback(IQaVoice& bridge, const char* file) { bridge.StartPlayback(file); }
void UploadVoiceFile(IQaVoice& bridge, const char* file) { bridge.UploadVoiceFile(file); }
void DownloadVoiceFile(IQaVoice& bridge, const char* first, const char* second) {
    bridge.DownloadVoiceFile(first, second);
}
void GetTranslation(IQaVoice& bridge, const char* text) { bridge.GetTranslation(text); }
void ClearCache(IQaVoice& bridge, int kind) { bridge.ClearCache(kind); }

// An adding method: a callable goes to the bridge's field, anything else fails and stores nothing.
template <auto Set, typename... Values>
PyObject* AddCallback(IQaVoice& bridge, PyObject* callable) {
    if (PyCallable_Check(callable) == 0) {
        PyErr_SetString(PyExc_TypeError, "callback must be callable");
        return nullptr;
    }
    (bridge.*Set)(ScriptCallback<Values...>(callable));
    Py_RETURN_NONE;
}

PyMethodDef g_functions[] = {
    TargetFunction<"setPropStr", "ss", BridgeOwner, &SetPropStr>(),
    TargetFunction<"getPropStr", "s", BridgeOwner, &GetPropStr>(),
    TargetFunction<"startRecord", "s", BridgeOwner, &StartRecord>(),
    TargetFunction<"cancelRecord", "", BridgeOwner, &IQaVoice::CancelRecord>(),
    TargetFunction<"stopRecord", "", BridgeOwner, &IQaVoice::StopRecord>(),
    TargetFunction<"startPlayback", "s", BridgeOwner, &StartPlayback>(),
    TargetFunction<"stopPlayback", "", BridgeOwner, &IQaVoice::StopPlayback>(),
    TargetFunction<"uploadVoiceFile", "s", BridgeOwner, &UploadVoiceFile>(),
    TargetFunction<"downloadVoiceFile", "ss", BridgeOwner, &DownloadVoiceFile>(),
    TargetFunction<"getTranslation", "s", BridgeOwner, &GetTranslation>(),
    TargetFunction<"setup", "", BridgeOwner, &IQaVoice::Setup>(),
    TargetFunction<"clearCache", "i", BridgeOwner, &ClearCache>(),
    TargetFunction<"getVoicePower", "", BridgeOwner, &IQaVoice::GetVoicePower>(),
    TargetFunction<"addRecordFinishCallBack", "O", BridgeOwner,
                   &AddCallback<&IQaVoice::SetRecordFinishCallback, bool, const std::string&, float, int32_t>>(),
    TargetFunction<
        "addUploadFinishCallback", "O", BridgeOwner,
        &AddCallback<&IQaVoice::SetUploadFinishCallback, bool, const std::string&, const std::string&, int32_t>>(),
    TargetFunction<
        "addTranslateFinishCallback", "O", BridgeOwner,
        &AddCallback<&IQaVoice::SetTranslateFinishCallback, const std::string&, const std::string&, int32_t>>(),
    TargetFunction<
        "addDownloadFinishCallback", "O", BridgeOwner,
        &AddCallback<&IQaVoice::SetDownloadFinishCallback, bool, const std::string&, const std::string&, int32_t>>(),
    TargetFunction<"addPlaybackFinishCallback", "O", BridgeOwner,
                   &AddCallback<&IQaVoice::SetPlaybackFinishCallback, int32_t>>(),
    kEndOfTable,
};

// The window's listener, made on the first set-up and kept to the end of the process.
std::shared_ptr<QaVoiceListener>& Listener() {
    static std::shared_ptr<QaVoiceListener> listener;
    return listener;
}

}  // namespace

bool SetUpQaVoiceScriptSide() {
    if (python::bind::CreateModule({"qavoice", nullptr, g_functions}) == nullptr)
        return false;
    if (Listener() == nullptr) {
        Listener() = std::make_shared<QaVoiceListener>(CQaVoice::Instance());
        client::IClient* client = GetQaVoiceServices().client;
        if (toolkit::Win32Window* window = client != nullptr ? client->GetWindow() : nullptr)
            window->SetQaVoiceListener(Listener());
    }
    return true;
}

void TearDownQaVoiceScriptSide() { CQaVoice::Instance().ClearCallbacks(); }

}  // namespace zubo::qavoice
