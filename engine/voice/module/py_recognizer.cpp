#include "engine/voice/module/py_recognizer.h"

#include <string>

#include "engine/python/bind/parsed_call.h"
#include "engine/python/type_object_init.h"
#include "engine/voice/module/py_recognize_callback.h"
#include "engine/voice/module/voice.h"
#include "engine/voice/module/voice_docs.h"

namespace zubo::voice {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

constexpr const char kInvalidRecognizer[] = "Invalid Voice Recognizer";

IVoiceRecognizer* RecognizerOf(PyObject* self) { return reinterpret_cast<RecognizerObject*>(self)->recognizer; }

PyObject* Text(const std::string& text) {
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

template <std::string (IVoiceRecognizer::*Get)()>
PyObject* TextProperty(PyObject* self, void*) {
    IVoiceRecognizer* recognizer = RecognizerOf(self);
    if (recognizer == nullptr)
        Py_RETURN_NONE;
    return Text((recognizer->*Get)());
}

PyObject* IsInit(PyObject* self, void*) {
    IVoiceRecognizer* recognizer = RecognizerOf(self);
    return PyBool_FromLong(recognizer != nullptr && recognizer->IsInit() ? 1 : 0);
}

PyObject* TimeLimits(PyObject* self, void*) {
    IVoiceRecognizer* recognizer = RecognizerOf(self);
    if (recognizer == nullptr)
        Py_RETURN_NONE;
    return PyInt_FromLong(recognizer->GetTimeLimit());
}

int SetUserId(PyObject* self, PyObject* value, void*) {
    if (value == nullptr || !PyString_Check(value)) {
        PyErr_SetString(PyExc_ValueError, "user id must be string!");
        return -1;
    }
    if (IVoiceRecognizer* recognizer = RecognizerOf(self))
        recognizer->SetUserId(std::string(PyString_AS_STRING(value), static_cast<size_t>(PyString_GET_SIZE(value))));
    return 0;
}

PyGetSetDef g_properties[] = {
    {const_cast<char*>("name"), &TextProperty<&IVoiceRecognizer::GetName>, nullptr, nullptr, nullptr},
    {const_cast<char*>("token"), &TextProperty<&IVoiceRecognizer::GetToken>, nullptr, nullptr, nullptr},
    {const_cast<char*>("user_id"), &TextProperty<&IVoiceRecognizer::GetUserId>, &SetUserId, nullptr, nullptr},
    {const_cast<char*>("is_init"), &IsInit, nullptr, nullptr, nullptr},
    {const_cast<char*>("time_limits"), &TimeLimits, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The methods' target: the object's recognizer, looked for before the arguments are read.
struct RecognizerOwner {
    using Native = IVoiceRecognizer;
    static constexpr bool kFindFirst = true;
    static IVoiceRecognizer* Find(PyObject* self) {
        IVoiceRecognizer* recognizer = RecognizerOf(self);
        if (recognizer == nullptr)
            PyErr_SetString(PyExc_RuntimeError, kInvalidRecognizer);
        return recognizer;
    }
};

bool Initialize(IVoiceRecognizer& recognizer, const char* token, const char* userId) {
    return recognizer.Initialize(token, userId);
}

// The request id; the result reaches the callback on the main thread once the loader's worker is done.
PyObject* Recognize(IVoiceRecognizer& recognizer, const char* path, const char* format, int rate, int channel,
                    const char* language, PyObject* callback) {
    RecognizeRequest request;
    request.path = path;
    request.format = format;
    request.rate = rate;
    request.channel = channel;
    request.language = language;
    auto* data = new RecognizeAsyncData(recognizer, std::move(request));
    const int32_t id = Voice::Instance().QueueRecognition(data, [&](RecognizeAsyncData* queued) {
        return new RecognizeEvent(queued, PyRecognizeCallback(callback, &queued->Result()));
    });
    data->Release();
    if (id < 0) {
        PyErr_SetString(PyExc_RuntimeError, "Speech recognition needs the game and its asynchronous loader");
        return nullptr;
    }
    return PyInt_FromLong(id);
}

PyMethodDef g_methods[] = {
    TargetFunction<"initialize", "ss", RecognizerOwner, &Initialize>(docs::kRecognizerInitialize),
    TargetFunction<"recognize", "ssiisO", RecognizerOwner, &Recognize>(docs::kRecognizerRecognize),
    kEndOfTable,
};

PyObject* Describe(PyObject* self) {
    IVoiceRecognizer* recognizer = RecognizerOf(self);
    return Text(recognizer != nullptr ? recognizer->GetName() : kInvalidRecognizer);
}

PyTypeObject g_type;

}  // namespace

PyTypeObject* ReadyRecognizerType() {
    // Filled once: a second set-up must not clear a type that objects use.
    static const bool filled = [] {
        python::InitTypeObject(g_type, "voice.recognizer", sizeof(RecognizerObject));
        g_type.tp_flags = Py_TPFLAGS_DEFAULT;
        g_type.tp_repr = &Describe;
        g_type.tp_str = &Describe;
        g_type.tp_doc = docs::kRecognizerType;
        g_type.tp_methods = g_methods;
        g_type.tp_getset = g_properties;
        g_type.tp_new = PyType_GenericNew;
        return true;
    }();
    return filled && PyType_Ready(&g_type) == 0 ? &g_type : nullptr;
}

PyObject* NewRecognizerObject(IVoiceRecognizer* recognizer) {
    PyObject* made = g_type.tp_alloc(&g_type, 0);
    if (made != nullptr)
        reinterpret_cast<RecognizerObject*>(made)->recognizer = recognizer;
    return made;
}

}  // namespace zubo::voice
