/*
 * Exposes audio events to Python as the type audio.event. Constructing an object creates an event
 * by name and gives the event the address of the object's instance pointer; every method that
 * needs the event goes through Instance, which warns and yields null when that pointer is empty.
 * Methods and the volume getter then return False instead of raising. Playing state additionally
 * passes through the record mode, so that a replayed run sees the recorded answers. Deallocation
 * withdraws the address before it releases the event.
 */
#include "engine/audio/python/audio_event_type.h"

#include <Python.h>

#include <cstdio>
#include <optional>

#include "engine/audio/i_audio.h"
#include "engine/game/bool_record_data.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/i_game.h"
#include "engine/game/record_kinds.h"
#include "engine/audio/python/audio_service.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr size_t kNameSize = 256;

// The event is given the address of instance, so that field must stay valid until DeallocEvent
// takes the address back. The name is a copy of its own, because warnings need it when instance is
// already null.
struct EventObject {
    PyObject_HEAD audio::IAudioEvent* instance;
    char name[kNameSize];
};

EventObject* AsEvent(PyObject* object) { return reinterpret_cast<EventObject*>(object); }

// Empty until first asked. The mode is then kept, even the 0 used when there is no game interface,
// until ForgetAudioRecordMode clears it.
std::optional<int32_t> g_recordMode;

int32_t RecordMode() {
    if (!g_recordMode) {
        auto* game = static_cast<game::IGame*>(GetScriptInterface(ScriptInterface::kGame));
        g_recordMode = game != nullptr ? game->GetRecordMode() : 0;
    }
    return *g_recordMode;
}

// A recorded run keeps the answer; a replayed run answers what was recorded.
bool RecordedPlaying(bool playing) {
    switch (RecordMode()) {
        case game::kRecordModeRecording:
            // Without a recorder the answer is still returned, just not kept.
            if (auto* recorder =
                    static_cast<game::IEventRecorder*>(GetScriptInterface(ScriptInterface::kEventRecorder)))
                recorder->Record(game::kRecordKindBool, new common::BoolRecordData(playing), 0);
            return playing;
        case game::kRecordModeReplaying:
            // When there is no recorded value to take, the answer is false.
            return common::BoolRecordData::TakeReplayed().value_or(false);
        default:
            return playing;
    }
}

// The instance, or null after the warning of a released event.
audio::IAudioEvent* Instance(PyObject* object) {
    EventObject* self = AsEvent(object);
    if (self->instance == nullptr)
        common::LogWarning("Invalid audio.event which has been released already %s", self->name);
    return self->instance;
}

PyObject* NewEvent(PyTypeObject* type, PyObject* args, PyObject*) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    // tp_alloc returns zeroed memory, so instance is null on every path that returns before it is
    // set.
    PyObject* object = type->tp_alloc(type, 0);
    if (object == nullptr)
        return nullptr;
    EventObject* self = AsEvent(object);
    // The requested name goes in first, so that an object whose event was not found can still be
    // named in warnings; a created event's own name replaces it below. Longer names are cut to 255
    // characters.
    std::snprintf(self->name, kNameSize, "%s", name);
    audio::IAudio* service = AudioService();
    audio::IAudioEvent* instance = service != nullptr ? service->CreateEvent(name, 0, false) : nullptr;
    // A missing event raises no Python exception: the script gets an object with no instance,
    // whose calls warn and return False.
    if (instance == nullptr) {
        common::LogMessage(kAudioNotFoundLevel, "audio event %s not found", name);
        return object;
    }
    const char* instanceName = instance->GetName();
    std::snprintf(self->name, kNameSize, "%s", instanceName != nullptr ? instanceName : "");
    // Automatic release is turned off because the script object owns this event and releases it in
    // DeallocEvent.
    instance->SetAutoRelease(false);
    self->instance = instance;
    instance->SetScriptObject(&self->instance);
    return object;
}

void DeallocEvent(PyObject* object) {
    EventObject* self = AsEvent(object);
    if (audio::IAudioEvent* instance = self->instance) {
        // Withdrawn before the release, so the event no longer holds an address inside this object
        // when its memory is freed.
        instance->SetScriptObject(nullptr);
        self->instance = nullptr;
        instance->Release();
    }
    Py_TYPE(object)->tp_free(object);
}

PyObject* ReprEvent(PyObject*) { return PyString_FromString("audio.event"); }

// The member function is a template argument, so each operation gets a plain C function that fits
// the method table. The "b" format builds an integer: scripts see 1 or 0 from a live event and
// False from a released one.
template <bool (audio::IAudioEvent::*Operation)()>
PyObject* Flag(PyObject* object, PyObject*) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    return Py_BuildValue("b", (instance->*Operation)() ? 1 : 0);
}

// None tells the script that the call reached a live event, False that the event was released.
template <void (audio::IAudioEvent::*Operation)()>
PyObject* Plain(PyObject* object, PyObject*) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    (instance->*Operation)();
    Py_RETURN_NONE;
}

PyObject* SetEvent3DSetting(PyObject* object, PyObject* args) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    PyObject* position = nullptr;
    PyObject* velocity = nullptr;
    float at[3];
    float moving[3];
    // A wrong argument count and a value that is no vector end alike in the TypeError below, which
    // replaces any error the parser set. The released check comes earlier, so a released event
    // returns False even for bad arguments.
    if (!PyArg_ParseTuple(args, "OO", &position, &velocity) || !CopyScriptVector(position, at) ||
        !CopyScriptVector(velocity, moving)) {
        PyErr_SetString(PyExc_TypeError, "audio_event.set_3d_setting: invalid paramters");
        return nullptr;
    }
    instance->Set3DAttributes(at, moving);
    Py_RETURN_NONE;
}

PyObject* SelectIndex(PyObject* object, PyObject* args) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    int index = 0;
    if (!PyArg_ParseTuple(args, "i", &index))
        return nullptr;
    return Py_BuildValue("b", instance->SelectIndex(index) ? 1 : 0);
}

PyObject* IsPlaying(PyObject* object, PyObject*) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    // The live event is asked in every mode; in a replay its answer is then replaced by the
    // recorded one.
    return Py_BuildValue("b", RecordedPlaying(instance->IsPlaying()) ? 1 : 0);
}

PyObject* GetProjectName(PyObject* object, PyObject*) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    audio::IEventProject* project = instance->GetProject();
    const char* name = project != nullptr ? project->GetName() : nullptr;
    // An event without a project, or a project without a name, gives None; False is left for a
    // released event.
    if (name == nullptr)
        Py_RETURN_NONE;
    return PyString_FromString(name);
}

PyObject* SetParameter(PyObject* object, PyObject* args) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    const char* name = nullptr;
    float value = 0.0f;
    if (!PyArg_ParseTuple(args, "sf", &name, &value))
        return nullptr;
    instance->SetParameter(name, value);
    Py_RETURN_NONE;
}

PyObject* KeyOff(PyObject* object, PyObject* args) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    instance->KeyOff(name);
    Py_RETURN_TRUE;
}

PyObject* SetOrientation(PyObject* object, PyObject* args) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    PyObject* forward = nullptr;
    if (!PyArg_ParseTuple(args, "O", &forward))
        return nullptr;
    float direction[3] = {0.0f, 0.0f, 0.0f};
    // None is accepted and passes the zero vector on; anything else must convert to a vector.
    if (forward != Py_None && !CopyScriptVector(forward, direction)) {
        PyErr_SetString(PyExc_TypeError, "orientation is not math3d.vector3 or use None");
        return nullptr;
    }
    instance->SetOrientation(direction);
    Py_RETURN_NONE;
}

PyObject* GetLengthSeconds(PyObject* object, PyObject*) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    return PyFloat_FromDouble(instance->GetLengthSeconds());
}

PyObject* GetEventVolume(PyObject* object, void*) {
    audio::IAudioEvent* instance = Instance(object);
    if (instance == nullptr)
        Py_RETURN_FALSE;
    return PyFloat_FromDouble(instance->GetVolume());
}

int SetEventVolume(PyObject* object, PyObject* value, void*) {
    // Python calls the setter with a null value for del, which is refused here.
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "cannot delete the attribute");
        return -1;
    }
    const double converted = PyFloat_AsDouble(value);
    // -1.0 is both a legal value and the conversion's error mark, so only a pending exception
    // tells them apart.
    if (converted == -1.0 && PyErr_Occurred() != nullptr)
        return -1;
    // The value is converted first, so a wrong type raises even on a released event. A good value
    // on a released event only warns, and the assignment still counts as done.
    if (audio::IAudioEvent* instance = Instance(object))
        instance->SetVolume(static_cast<float>(converted));
    return 0;
}

PyMethodDef g_eventMethods[] = {
    {"start", Flag<&audio::IAudioEvent::Start>, METH_NOARGS, nullptr},
    {"stop", Flag<&audio::IAudioEvent::Stop>, METH_NOARGS, nullptr},
    {"set_3d_setting", SetEvent3DSetting, METH_VARARGS, nullptr},
    {"select_idx", SelectIndex, METH_VARARGS, nullptr},
    {"is_playing", IsPlaying, METH_NOARGS, nullptr},
    {"get_project_name", GetProjectName, METH_NOARGS, nullptr},
    {"set_parameter", SetParameter, METH_VARARGS, nullptr},
    {"pause", Plain<&audio::IAudioEvent::Pause>, METH_NOARGS, nullptr},
    {"resume", Plain<&audio::IAudioEvent::Resume>, METH_NOARGS, nullptr},
    {"key_off", KeyOff, METH_VARARGS, nullptr},
    {"set_orientation", SetOrientation, METH_VARARGS, nullptr},
    {"get_length_seconds", GetLengthSeconds, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The cast is needed because Python 2 declares the name field as a plain char*. The null entry
// ends the table.
PyGetSetDef g_eventProperties[] = {
    {const_cast<char*>("volume"), GetEventVolume, SetEventVolume, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject g_eventType;

}  // namespace

PyTypeObject* AudioEventType() {
    // Static storage starts zeroed, so a null tp_name marks a type not yet set up; later calls
    // return the same object.
    if (g_eventType.tp_name == nullptr) {
        InitTypeObject(g_eventType, "audio.event", sizeof(EventObject));
        g_eventType.tp_new = NewEvent;
        g_eventType.tp_dealloc = DeallocEvent;
        g_eventType.tp_repr = ReprEvent;
        g_eventType.tp_methods = g_eventMethods;
        g_eventType.tp_getset = g_eventProperties;
    }
    return &g_eventType;
}

// Needed whenever the game's record mode may have changed, as the cached value would otherwise go
// on deciding; the next is_playing on a live event asks the game again.
void ForgetAudioRecordMode() { g_recordMode.reset(); }

}  // namespace zubo::python
