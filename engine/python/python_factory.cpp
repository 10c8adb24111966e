/*
 * Translates the script-neutral factory interface into Python C API calls. ScriptObject pointers
 * are PyObject pointers under another type, so casts carry them across without touching reference
 * counts. An atomic slot publishes the factory to the rest of the process. Values and errors go
 * straight to the interpreter without taking its lock, so callers must already hold it when thread
 * support is on; events and callables are heap objects wrapped around a script callable or a
 * sound.
 */
#include "engine/python/python_factory.h"

#include <Python.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <new>

#include "engine/python/audio_end_event.h"
#include "engine/python/delay_event.h"
#include "engine/python/gesture_event.h"
#include "engine/python/host_extensions.h"
#include "engine/python/py_callable.h"
#include "engine/python/py_callback.h"
#include "engine/python/python.h"
#include "engine/python/script_conversions.h"
#include "engine/python/timer_event.h"
#include "engine/utils/log_front.h"

namespace script {
namespace {

std::atomic<IScriptFactory*> g_factory{nullptr};

}  // namespace

// Null until SetScriptFactory has run. The acquire load pairs with the release store there, so a
// thread that sees the pointer also sees what was written before it was published.
IScriptFactory* GetScriptFactory() { return g_factory.load(std::memory_order_acquire); }

void SetScriptFactory(IScriptFactory* factory) { g_factory.store(factory, std::memory_order_release); }

}  // namespace script

namespace zubo::python {
namespace {

constexpr size_t kPluginMessageSize = 256;

PyObject* ToPy(script::ScriptObject* object) { return reinterpret_cast<PyObject*>(object); }

script::ScriptObject* ToScript(PyObject* object) { return reinterpret_cast<script::ScriptObject*>(object); }

// The audio module's sound behind the operations it installed.
class HookedSound {
public:
    explicit HookedSound(audio::ISound* sound) : sound(sound) {}
    // Calls the operation without a null check; NewSoundEndEvent creates the wrapper only after
    // finding both operations set.
    bool IsPlaying() const { return GetHostExtensions().isSoundPlaying(sound); }
    // Ends the sound and its wrapper together, so the wrapper must come from new and must not be
    // touched after this call.
    void Release() {
        GetHostExtensions().releaseSound(sound);
        delete this;
    }

private:
    audio::ISound* sound;
};

using TimerOverCallback = utils::TimerEvent<PyCallback>;

}  // namespace

PythonFactory& PythonFactory::Instance() {
    static PythonFactory factory;
    return factory;
}

script::ScriptObject* PythonFactory::NewInt(int32_t value) { return ToScript(PyInt_FromLong(value)); }

script::ScriptObject* PythonFactory::NewLong(int64_t value) { return ToScript(PyLong_FromLongLong(value)); }

script::ScriptObject* PythonFactory::NewBool(uint8_t value) { return ToScript(PyBool_FromLong(value)); }

// Script floats are doubles, so the value is widened exactly, not rounded to the decimal it was
// written as: 0.1f shows up as about 0.100000001.
script::ScriptObject* PythonFactory::NewFloat(float value) { return ToScript(PyFloat_FromDouble(value)); }

script::ScriptObject* PythonFactory::NewString(const char* text) {
    return ToScript(PyString_FromString(text != nullptr ? text : ""));
}

script::ScriptObject* PythonFactory::NewSequence(int32_t size, uint8_t asList) {
    return ToScript(asList != 0 ? PyList_New(size) : PyTuple_New(size));
}

// Both setters take over the caller's reference to the item, even when they fail. A tuple accepts
// items only while nobody else holds a reference to it.
int32_t PythonFactory::SetSequenceItem(script::ScriptObject* sequence, int32_t index, script::ScriptObject* item) {
    PyObject* target = ToPy(sequence);
    return PyList_Check(target) ? PyList_SetItem(target, index, ToPy(item))
                                : PyTuple_SetItem(target, index, ToPy(item));
}

// PyList_Append adds its own reference, so unlike with SetSequenceItem the caller still owns the
// item and has to release it.
int32_t PythonFactory::AppendToList(script::ScriptObject* list, script::ScriptObject* item) {
    return PyList_Append(ToPy(list), ToPy(item));
}

void PythonFactory::RaiseError(const char* text) { PyErr_SetString(PyExc_ValueError, text != nullptr ? text : ""); }

common::IEvent* PythonFactory::NewDelayEvent(float delay, uint8_t frameScaled, script::ScriptObject* callable,
                                             script::ScriptObject* arguments) {
    // Null when there is no memory for the event, as in the other event methods. Timer and gesture
    // callbacks are built without stored arguments; this one passes them on.
    return new (std::nothrow)
        utils::DelayEvent<PyCallback>(delay, frameScaled != 0, PyCallback(ToPy(callable), ToPy(arguments), nullptr));
}

common::IEvent* PythonFactory::NewTimerEvent(float interval, script::ScriptObject* callable) {
    return new (std::nothrow) TimerOverCallback(interval, PyCallback(ToPy(callable), nullptr, nullptr));
}

common::IEvent* PythonFactory::NewSoundEndEvent(audio::ISound* sound) {
    const HostExtensions& extensions = GetHostExtensions();
    // Checked once here because the wrapper uses both operations unconditionally later on.
    if (extensions.isSoundPlaying == nullptr || extensions.releaseSound == nullptr) {
        common::LogError("Sound-end events need the audio module");
        return nullptr;
    }
    return new (std::nothrow) utils::AudioEndEvent<HookedSound>(new HookedSound(sound));
}

common::IEvent* PythonFactory::NewGestureEvent(uint32_t gesture, script::ScriptObject* callable) {
    return new (std::nothrow) utils::GestureEvent<PyCallback>(gesture, PyCallback(ToPy(callable), nullptr, nullptr));
}

script::ICallableScriptObject* PythonFactory::NewCallable(script::ScriptObject* object) {
    return new (std::nothrow) PyCallable(ToPy(object));
}

bool PythonFactory::LoadPlugin(const char* library) {
    if (Python::Instance().LoadPlugin(library)) {
        return true;
    }
    char message[kPluginMessageSize];
    // The prefix takes 20 characters, which leaves 235 for the library name; snprintf cuts a
    // longer one and still terminates the text.
    std::snprintf(message, sizeof(message), "Load plugin failed: %s", library != nullptr ? library : "");
    PyErr_SetString(PyExc_ValueError, message);
    return false;
}

void PythonFactory::SetTimerActive(common::IEvent* timer, uint8_t active) {
    // An event of another kind, or a null pointer, fails the cast and is left alone.
    if (auto* typed = dynamic_cast<TimerOverCallback*>(timer)) {
        typed->SetActive(active != 0);
    }
}

int32_t PythonFactory::GetIntValue(script::ScriptObject* object) {
    // A failed conversion yields -1 with an exception pending. That passes the range check
    // unchanged, so only the pending exception tells it from a real -1. Where long has 64 bits,
    // 3000000000 ends in the overflow error.
    const long value = PyInt_AsLong(ToPy(object));
    // A value the 32-bit result cannot hold is an error, not a silently cut number.
    if (value < INT32_MIN || value > INT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, "value out of range for a 32-bit int");
        return -1;
    }
    return static_cast<int32_t>(value);
}

float PythonFactory::GetFloatValue(script::ScriptObject* object) {
    return Script::narrowToFloat(PyFloat_AsDouble(ToPy(object)));
}

}  // namespace zubo::python
