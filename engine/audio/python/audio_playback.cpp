/*
 * Implements the script calls that start a sound or an event and forget about it. The two event
 * functions read a position, wrap the script's callback in an end event and pass both to the
 * service, which takes over the end event only if it plays; otherwise it is destroyed here.
 * PlaySound creates the sound itself and posts an end event to the game to keep it until it has
 * finished.
 */
#include "engine/audio/python/audio_playback.h"

#include <Python.h>

#include <cstdint>

#include "engine/audio/i_audio.h"
#include "engine/game/i_event.h"
#include "engine/audio/python/audio_service.h"
#include "engine/audio/python/script_audio_end_event.h"
#include "engine/python/game_link.h"
#include "engine/python/i_script_factory.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

// The service's own audible distance.
constexpr float kDefaultMaxDistance = -1.0f;

// The end event of a played event: null for no callback, or with a TypeError for a bad one.
bool MakeEndEvent(PyObject* callback, common::IEvent** endEvent) {
    *endEvent = nullptr;
    // Null means the argument was left out; an explicit None means the same.
    if (callback == nullptr || callback == Py_None)
        return true;
    if (!PyCallable_Check(callback)) {
        PyErr_SetString(PyExc_TypeError, "callback is not callable!");
        return false;
    }
    *endEvent = new AudioEndEvent(callback);
    return true;
}

// The zeros are written first, so a missing position or None plays at the origin 0, 0, 0.
bool ReadPosition(PyObject* position, float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    if (position == nullptr || position == Py_None || CopyScriptVector(position, out))
        return true;
    PyErr_SetString(PyExc_TypeError, "position is not math3d.vector3 or use None");
    return false;
}

// The service keeps the end event when it plays; a refused event is dropped unheard.
PyObject* Played(bool played, common::IEvent* endEvent) {
    // After a successful play the end event belongs to the service and must not be touched here.
    if (!played && endEvent != nullptr)
        endEvent->Destroy();
    return PyBool_FromLong(played);
}

}  // namespace

PyObject* PlaySound(PyObject*, PyObject* args) {
    const char* name = nullptr;
    // The looped flag is masked out below: a script passing 5 has its sound created with type 4.
    int type = static_cast<int>(kSoundType2D);
    if (!PyArg_ParseTuple(args, "s|i", &name, &type))
        return nullptr;
    audio::IAudio* service = AudioService();
    if (service == nullptr)
        Py_RETURN_FALSE;
    // A one-shot sound never loops.
    audio::ISound* sound =
        service->CreateSound(name, static_cast<uint32_t>(type) & ~kSoundTypeLooped, kScriptChannelGroup);
    if (sound == nullptr) {
        common::LogMessage(kAudioNotFoundLevel, "%s not found", name);
        Py_RETURN_FALSE;
    }
    // The end event holds the sound until it has played, then releases it.
    script::IScriptFactory* factory = script::GetScriptFactory();
    common::IEvent* endEvent = factory != nullptr ? factory->NewSoundEndEvent(sound) : nullptr;
    IGameLink* game = GetGameLink();
    // Once created, the end event owns the sound, so destroying it is enough; releasing the sound
    // as well would let it go twice. Only without an end event is the sound released directly.
    if (endEvent == nullptr || game == nullptr) {
        common::LogError("play_sound: no game to hold %s while it plays", name);
        if (endEvent != nullptr)
            endEvent->Destroy();
        else
            sound->Release();
        Py_RETURN_FALSE;
    }
    // Posted before playing, so the game already holds the sound when it starts. From here on
    // nothing is released by this function.
    game->PostEvent(endEvent);
    sound->Play();
    Py_RETURN_TRUE;
}

PyObject* PlayEvent(PyObject*, PyObject* args) {
    const char* name = nullptr;
    float volume = 1.0f;
    PyObject* position = nullptr;
    PyObject* callback = nullptr;
    if (!PyArg_ParseTuple(args, "s|fOO", &name, &volume, &position, &callback))
        return nullptr;
    float at[3];
    common::IEvent* endEvent = nullptr;
    // The position is read first because that allocates nothing: a bad one returns before there is
    // an end event to clean up.
    if (!ReadPosition(position, at) || !MakeEndEvent(callback, &endEvent))
        return nullptr;
    audio::IAudio* service = AudioService();
    return Played(service != nullptr && service->PlayEvent(name, volume, at, nullptr, endEvent, kDefaultMaxDistance),
                  endEvent);
}

PyObject* PlayEventWithSelectedIndex(PyObject*, PyObject* args) {
    const char* name = nullptr;
    // The index is required. The rest is optional but positional, so a script giving a callback
    // must also give volume and position, the latter possibly None.
    int index = 0;
    float volume = 1.0f;
    PyObject* position = nullptr;
    PyObject* callback = nullptr;
    if (!PyArg_ParseTuple(args, "si|fOO", &name, &index, &volume, &position, &callback))
        return nullptr;
    float at[3];
    common::IEvent* endEvent = nullptr;
    if (!ReadPosition(position, at) || !MakeEndEvent(callback, &endEvent))
        return nullptr;
    audio::IAudio* service = AudioService();
    return Played(service != nullptr && service->PlayEventWithSelectedIndex(name, index, volume, at, nullptr, endEvent,
                                                                            kDefaultMaxDistance),
                  endEvent);
}

}  // namespace zubo::python
