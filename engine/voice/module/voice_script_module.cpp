/*
 * Exposes the voice object to scripts as the module voice. Script calls go through the function
 * table to the shared Voice, while play states come back through CallScriptCallback to the one
 * callable the scripts have set. The module owns a reference to that callable and to one
 * recognizer object per kind. Set-up installs the play callback last, and tear-down removes it
 * first and then lets those references go.
 */
#include "engine/voice/module/voice_script_module.h"

#include <Python.h>

#include <map>
#include <string>

#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/interpreter_access.h"
#include "engine/python/type_object_init.h"
#include "engine/voice/module/py_recognizer.h"
#include "engine/voice/module/voice.h"
#include "engine/voice/module/voice_docs.h"

namespace zubo::voice {
namespace {

using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;

// A reference the module keeps; null while the scripts have set none.
PyObject* g_scriptCallback = nullptr;
// The recognizer objects by kind, a reference each.
std::map<std::string, PyObject*> g_recognizerObjects;

// The play callback the scripts' states go through, on the main thread.
void CallScriptCallback(int32_t state, int32_t voiceId) {
    const python::InterpreterLockScope lock;
    PyObject* callback = g_scriptCallback;
    // Playbacks keep the function they were started with, so queued states can still arrive after
    // tear-down; they end here.
    if (!lock.IsLive() || callback == nullptr)
        return;
    // The script may replace the callback from within the call, which drops the module's
    // reference; this one keeps the callable alive until the call returns.
    Py_INCREF(callback);
    PyObject* result = PyObject_CallFunction(callback, const_cast<char*>("ii"), state, voiceId);
    if (result == nullptr) {
        // An exception in the callback is reported and cleared here, so it does not carry over to
        // the next queued state.
        python::ReportScriptError();
        PyErr_Clear();
    }
    Py_XDECREF(result);
    Py_DECREF(callback);
}

struct VoiceOwner {
    using Native = Voice;
    static constexpr bool kFindFirst = true;
    // These are module functions with no object behind them, so the argument is ignored and the
    // shared instance is used.
    static Voice* Find(PyObject*) { return &Voice::Instance(); }
};

PyObject* SetVoiceCallback(Voice&, PyObject* callback) {
    if (callback == g_scriptCallback)
        Py_RETURN_NONE;
    // The old callback goes before the new value is checked: None leaves no callback, and so does
    // a value that is not callable, which also raises TypeError.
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

// A new reference to the kind's recognizer object, None for a kind without a recognizer.
PyObject* GetRecognizer(Voice& voice, const char* kind) {
    // Repeated calls for a kind return the same script object, so scripts can compare recognizers
    // by identity.
    const auto cached = g_recognizerObjects.find(kind);
    if (cached != g_recognizerObjects.end()) {
        Py_INCREF(cached->second);
        return cached->second;
    }
    IVoiceRecognizer* recognizer = voice.GetRecognizer(kind);
    if (recognizer == nullptr)
        Py_RETURN_NONE;
    PyObject* made = NewRecognizerObject(recognizer);
    if (made == nullptr)
        return nullptr;
    // The map takes over the reference from NewRecognizerObject, and the increment below makes the
    // caller's own. After a first call the count is two, and dropping the script's leaves the
    // map's.
    g_recognizerObjects.emplace(kind, made);
    Py_INCREF(made);
    return made;
}

bool StartRecording(Voice& voice, const char* file, const char* format, int channels, int rate, float amplifier) {
    return voice.StartRecording(file, format, channels, rate, amplifier);
}

int32_t PlayVoice(Voice& voice, const char* path, float volume) { return voice.PlayVoice(path, volume); }

void StopVoice(Voice& voice, int id) { voice.StopVoice(id); }

void ConvertVoiceAsync(Voice& voice, const char* from, const char* to) { voice.ConvertVoiceAsync(from, to); }

// Python keeps pointers into this table, so it must stay in static storage. Arguments after the
// bar in a format are optional: play_voice with just a path gets volume 1.0, while start_recording
// needs its first four.
PyMethodDef g_functions[] = {
    TargetFunction<"get_recognizer", "s", VoiceOwner, &GetRecognizer>(docs::kGetRecognizer),
    TargetFunction<"start_recording", "ssii|f", VoiceOwner, &StartRecording, Real(1.0f)>(docs::kStartRecording),
    TargetFunction<"stop_recording", "", VoiceOwner, &Voice::StopRecording>(docs::kStopRecording),
    TargetFunction<"is_recording", "", VoiceOwner, &Voice::IsRecording>(docs::kIsRecording),
    TargetFunction<"play_voice", "s|f", VoiceOwner, &PlayVoice, Real(1.0f)>(docs::kPlayVoice),
    TargetFunction<"stop_voice", "i", VoiceOwner, &StopVoice>(docs::kStopVoice),
    TargetFunction<"set_voice_cb", "O", VoiceOwner, &SetVoiceCallback>(docs::kSetVoiceCallback),
    TargetFunction<"wait_all_convert_tasks", "", VoiceOwner, &Voice::WaitAllConvertTasks>(docs::kWaitAllConvertTasks),
    TargetFunction<"convert_voice_async", "ss", VoiceOwner, &ConvertVoiceAsync>(docs::kConvertVoiceAsync),
    kEndOfTable,
};

// Scripts compare the callback's first argument with these, so they are built from the same
// constants the player queues.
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
    PyTypeObject* recognizerType = ReadyRecognizerType();
    if (recognizerType == nullptr || !python::AddTypeToModule(module, "recognizer", recognizerType))
        return false;
    // Reached only when the module and its type are complete; after a failed set-up no callback is
    // installed, and new playbacks run without reporting states.
    Voice::Instance().SetPlayCallback(&CallScriptCallback);
    return true;
}

void TearDownVoiceScriptSide() {
    // Done before the interpreter check, so new playbacks stop reporting even when the interpreter
    // is already gone.
    Voice::Instance().SetPlayCallback(nullptr);
    const python::InterpreterLockScope lock;
    if (!lock.IsLive())
        return;
    Py_CLEAR(g_scriptCallback);
    for (auto& [kind, object] : g_recognizerObjects) {
        // Scripts may hold references of their own, so the object can outlive this loop. Clearing
        // its pointer keeps it from reaching a recognizer that Voice::Release deletes.
        reinterpret_cast<RecognizerObject*>(object)->recognizer = nullptr;
        Py_DECREF(object);
    }
    g_recognizerObjects.clear();
}

}  // namespace zubo::voice
