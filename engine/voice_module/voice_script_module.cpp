#include "engine/voice_module/voice_script_module.h"

#include <Python.h>

#include "engine/game/engine_interfaces.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/i_python.h"
#include "engine/voice_module/voice.h"
#include "engine/voice_module/voice_docs.h"

namespace zubo::voice {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

// A reference the module keeps; null while the scripts have set none.
PyObject* g_scriptCallback = nullptr;

python::IPython* ScriptHost() { return GetEngineInterface<python::IPython>(EngineInterface::kPython); }

// The play callback the scripts' states go through, on the main thread.
void CallScriptCallback(int32_t state, int32_t voiceId) {
    python::IPython* host = ScriptHost();
    const int32_t lock = host != nullptr ? host->EnsureGIL() : 0;
    if (PyObject* callback = g_scriptCallback) {
        Py_INCREF(callback);
        PyObject* result = PyObject_CallFunction(callback, const_cast<char*>("ii"), state, voiceId);
        if (result == nullptr) {
            if (host != nullptr)
                host->PrintError();
            else
                PyErr_Print();
        }
        Py_XDECREF(result);
        Py_DECREF(callback);
    }
    if (host != nullptr)
        host->ReleaseGIL(lock);
}

struct VoiceOwner {
    using Native = Voice;
    static constexpr bool kFindFirst = true;
    static Voice* Find(PyObject*) { return &Voice::Instance(); }
};

PyObject* SetVoiceCallback(Voice&, PyObject* callback) {
    if (callback == g_scriptCallback)
        Py_RETURN_NONE;
    Py_CLEAR(g_scriptCallback);
    if (callback == Py_None)
        Py_RETURN_NONE;
    if (PyCallable_Check(callback) == 0) {
        PyErr_SetString(PyExc_TypeError, "Invalid callback");
        return nullptr;
    }
    Py_INCREF(callback);
    g_scriptCallback = callback;
    Py_RETURN_NONE;
}

bool StartRecording(Voice& voice, const char* file, const char* format, int channels, int rate, float amplifier) {
    return voice.StartRecording(file, format, channels, rate, amplifier);
}

int32_t PlayVoice(Voice& voice, const char* path, float volume) { return voice.PlayVoice(path, volume); }

void StopVoice(Voice& voice, int id) { voice.StopVoice(id); }

void ConvertVoiceAsync(Voice& voice, const char* from, const char* to) { voice.ConvertVoiceAsync(from, to); }

PyMethodDef g_functions[] = {
    TargetFunction<"start_recording", "ssii|f", VoiceOwner, &StartRecording, 1.0f>(docs::kStartRecording),
    TargetFunction<"stop_recording", "", VoiceOwner, &Voice::StopRecording>(docs::kStopRecording),
    TargetFunction<"is_recording", "", VoiceOwner, &Voice::IsRecording>(docs::kIsRecording),
    TargetFunction<"play_voice", "s|f", VoiceOwner, &PlayVoice, 1.0f>(docs::kPlayVoice),
    TargetFunction<"stop_voice", "i", VoiceOwner, &StopVoice>(docs::kStopVoice),
    TargetFunction<"set_voice_cb", "O", VoiceOwner, &SetVoiceCallback>(docs::kSetVoiceCallback),
    TargetFunction<"wait_all_convert_tasks", "", VoiceOwner, &Voice::WaitAllConvertTasks>(docs::kWaitAllConvertTasks),
    TargetFunction<"convert_voice_async", "ss", VoiceOwner, &ConvertVoiceAsync>(docs::kConvertVoiceAsync),
    kEndOfTable,
};

constexpr python::bind::IntConstant kPlayStates[] = {
    {"VOICE_PLAYSTATE_INIT", kPlayStateInit},
    {"VOICE_PLAYSTATE_PLAYING", kPlayStatePlaying},
    {"VOICE_PLAYSTATE_STOP", kPlayStateStop},
    {"VOICE_PLAYSTATE_END", kPlayStateEnd},
};

}  // namespace

bool SetUpVoiceScriptSide() {
    PyObject* module = python::bind::CreateModule({"voice", "Voice recorder and recognizer", g_functions});
    if (module == nullptr || !python::bind::AddIntConstants(module, kPlayStates))
        return false;
    Voice::Instance().SetPlayCallback(&CallScriptCallback);
    return true;
}

void TearDownVoiceScriptSide() {
    Voice::Instance().SetPlayCallback(nullptr);
    python::IPython* host = ScriptHost();
    const int32_t lock = host != nullptr ? host->EnsureGIL() : 0;
    Py_CLEAR(g_scriptCallback);
    if (host != nullptr)
        host->ReleaseGIL(lock);
}

}  // namespace zubo::voice
