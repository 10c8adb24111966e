/*
 * Defines the script type audio.sound, an object that owns at most one engine sound and releases
 * it when it is replaced or the object dies. An object without a sound is a normal state, after
 * construction without a file or a failed load: its methods then do nothing and its properties
 * return fixed defaults. The constructor and init_from_raw are the two ways to give it a sound.
 * The type object is static and filled in on the first call of AudioSoundType.
 */
#include "engine/audio/python/audio_sound_type.h"

#include <Python.h>

#include <cstdint>

#include "engine/audio/i_audio.h"
#include "engine/audio/python/audio_service.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

// The pointer is owned and may be null, so each use has to check it. It starts out null because
// tp_alloc returns zeroed memory.
struct SoundObject {
    PyObject_HEAD audio::ISound* sound;
};

SoundObject* AsSound(PyObject* object) { return reinterpret_cast<SoundObject*>(object); }

// Takes ownership of the new sound, which must not be the one already held, since that one is
// released first.
void ReplaceSound(SoundObject* self, audio::ISound* sound) {
    if (self->sound != nullptr)
        self->sound->Release();
    self->sound = sound;
}

PyObject* NewSound(PyTypeObject* type, PyObject* args, PyObject*) {
    const char* file = nullptr;
    int soundType = static_cast<int>(kSoundType2D);
    if (!PyArg_ParseTuple(args, "|si", &file, &soundType))
        return nullptr;
    PyObject* object = type->tp_alloc(type, 0);
    // With no file the object comes back empty, ready for init_from_raw; on a failed allocation
    // this returns null with the exception set.
    if (object == nullptr || file == nullptr)
        return object;
    audio::IAudio* service = AudioService();
    audio::ISound* sound = service != nullptr
                               ? service->CreateSound(file, static_cast<uint32_t>(soundType), kScriptChannelGroup)
                               : nullptr;
    // A sound that can't be created doesn't raise: the script gets an empty object and the log
    // gets a line.
    if (sound == nullptr)
        common::LogMessage(kAudioNotFoundLevel, "%s not found", file);
    AsSound(object)->sound = sound;
    return object;
}

void DeallocSound(PyObject* object) {
    // Has to come before tp_free, which gives back the memory holding the pointer.
    ReplaceSound(AsSound(object), nullptr);
    Py_TYPE(object)->tp_free(object);
}

PyObject* ReprSound(PyObject*) { return PyString_FromString("sound"); }

PyObject* Play(PyObject* object, PyObject*) {
    if (audio::ISound* sound = AsSound(object)->sound)
        sound->Play();
    Py_RETURN_NONE;
}

PyObject* Stop(PyObject* object, PyObject*) {
    if (audio::ISound* sound = AsSound(object)->sound)
        sound->Stop();
    Py_RETURN_NONE;
}

PyObject* SetPos(PyObject* object, PyObject* args) {
    PyObject* position = nullptr;
    if (!PyArg_ParseTuple(args, "O", &position))
        return nullptr;
    audio::ISound* sound = AsSound(object)->sound;
    // Checked before the vector, so on an empty object even a wrong argument returns None quietly.
    if (sound == nullptr)
        Py_RETURN_NONE;
    float at[3];
    if (!CopyScriptVector(position, at)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return nullptr;
    }
    const float still[3] = {0.0f, 0.0f, 0.0f};
    sound->Set3DAttributes(at, still);
    Py_RETURN_NONE;
}

// The data comes with its byte count, so samples of value 0 pass and a stated length beyond the
// data is refused instead of read past.
PyObject* InitFromRaw(PyObject* object, PyObject* args) {
    const char* data = nullptr;
    Py_ssize_t size = 0;
    int length = 0;
    int rate = 0;
    int channels = 0;
    if (!PyArg_ParseTuple(args, "s#iii", &data, &size, &length, &rate, &channels)) {
        // Wrong arguments are answered with False, so the parser's exception must not stay
        // pending.
        PyErr_Clear();
        Py_RETURN_FALSE;
    }
    // For 100 bytes of data, lengths 0 to 100 pass and 101 is refused. Negatives have to be caught
    // here because the cast below would turn -1 into 4294967295.
    if (length < 0 || length > size) {
        common::LogError("init_from_raw: data length %d is not within its %zd bytes", length, size);
        Py_RETURN_FALSE;
    }
    audio::IAudio* service = AudioService();
    if (service == nullptr)
        Py_RETURN_FALSE;
    audio::RawSoundDescription description;
    description.length = static_cast<uint32_t>(length);
    description.sampleRate = rate;
    description.channels = channels;
    audio::ISound* sound = service->CreateSoundFromMemory(data, description, kScriptChannelGroup);
    if (sound == nullptr)
        Py_RETURN_FALSE;
    // Replaced only once the new sound exists, so after any failure the object keeps the sound it
    // had.
    ReplaceSound(AsSound(object), sound);
    Py_RETURN_TRUE;
}

PyObject* GetFrequency(PyObject* object, void*) {
    audio::ISound* sound = AsSound(object)->sound;
    return PyFloat_FromDouble(sound != nullptr ? sound->GetFrequency() : 0.0);
}

PyObject* GetPriority(PyObject* object, void*) {
    audio::ISound* sound = AsSound(object)->sound;
    return PyInt_FromLong(sound != nullptr ? sound->GetPriority() : 0);
}

PyObject* GetSoundVolume(PyObject* object, void*) {
    audio::ISound* sound = AsSound(object)->sound;
    // An empty object reports volume 1.0, while frequency and priority report 0.
    return PyFloat_FromDouble(sound != nullptr ? sound->GetVolume() : 1.0);
}

PyObject* GetIsPlaying(PyObject* object, void*) {
    audio::ISound* sound = AsSound(object)->sound;
    return PyBool_FromLong(sound != nullptr && sound->IsPlaying());
}

// The value converts first, so a bad value raises also on an object without a sound.
template <void (audio::ISound::*Setter)(float)>
int SetFloat(PyObject* object, PyObject* value, void*) {
    // Python calls a setter with a null value for "del sound.volume".
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "cannot delete the attribute");
        return -1;
    }
    const double converted = PyFloat_AsDouble(value);
    // -1.0 is also a legitimate result, so only a pending exception tells a failed conversion from
    // a real -1.0.
    if (converted == -1.0 && PyErr_Occurred() != nullptr)
        return -1;
    if (audio::ISound* sound = AsSound(object)->sound)
        (sound->*Setter)(static_cast<float>(converted));
    return 0;
}

int SetPriority(PyObject* object, PyObject* value, void*) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "cannot delete the attribute");
        return -1;
    }
    // PyInt_AsLong also converts floats and cuts off the fraction, so 2.7 becomes 2.
    const long converted = PyInt_AsLong(value);
    if (converted == -1 && PyErr_Occurred() != nullptr)
        return -1;
    if (audio::ISound* sound = AsSound(object)->sound)
        sound->SetPriority(static_cast<int32_t>(converted));
    return 0;
}

PyMethodDef g_soundMethods[] = {
    {"play", Play, METH_NOARGS, nullptr},
    {"stop", Stop, METH_NOARGS, nullptr},
    {"set_pos", SetPos, METH_VARARGS, nullptr},
    {"init_from_raw", InitFromRaw, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// is_playing has no setter, so assigning to it raises AttributeError.
PyGetSetDef g_soundProperties[] = {
    {const_cast<char*>("frequency"), GetFrequency, SetFloat<&audio::ISound::SetFrequency>, nullptr, nullptr},
    {const_cast<char*>("priority"), GetPriority, SetPriority, nullptr, nullptr},
    {const_cast<char*>("volume"), GetSoundVolume, SetFloat<&audio::ISound::SetVolume>, nullptr, nullptr},
    {const_cast<char*>("is_playing"), GetIsPlaying, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject g_soundType;

}  // namespace

PyTypeObject* AudioSoundType() {
    // Static storage starts zeroed, so a null tp_name means the type hasn't been filled in yet;
    // later calls return the same object unchanged.
    if (g_soundType.tp_name == nullptr) {
        InitTypeObject(g_soundType, "audio.sound", sizeof(SoundObject));
        g_soundType.tp_new = NewSound;
        g_soundType.tp_dealloc = DeallocSound;
        g_soundType.tp_repr = ReprSound;
        g_soundType.tp_methods = g_soundMethods;
        g_soundType.tp_getset = g_soundProperties;
    }
    return &g_soundType;
}

}  // namespace zubo::python
