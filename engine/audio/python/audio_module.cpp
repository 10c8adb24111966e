/*
 * Builds the "audio" script module out of a table of C functions that unpack Python arguments,
 * forward them to the audio service and wrap the answer as a Python object. The wrappers here
 * fetch the service anew on each call; when there is none they return a fixed neutral answer
 * instead of raising. Templates cover the operations whose shape repeats, and operations with
 * their own arguments or defaults have their own function. InitAudioModule creates the module,
 * adds types and constants, and only then gives the service the volume-state trampoline;
 * StopAudioScriptService undoes that last step when the interpreter ends.
 */
#include "engine/audio/python/audio_module.h"

#include <Python.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/i_audio.h"
#include "engine/audio/python/audio_event_type.h"
#include "engine/audio/python/audio_playback.h"
#include "engine/audio/python/audio_service.h"
#include "engine/audio/python/audio_sound_type.h"
#include "engine/audio/python/audio_volume_state.h"
#include "engine/python/host_extensions.h"
#include "engine/python/script_module_table.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

// Includes the terminator, so scripts get at most 255 characters of an event name.
constexpr size_t kEventNameSize = 256;
// Group types run from 0 to 3, the values of the four CHANNEL_GROUP constants below.
constexpr uint32_t kGroupTypeCount = 4;
constexpr int32_t kLoadFailedLevel = 20;
// Used when a script leaves out the optional last argument of set_auto_free_memory_setting.
constexpr float kDefaultAutoFreeFourth = 30.0f;

using audio::IAudio;

// One integer constant of the module. The looped sound types are flag sums: SOUND_TYPE_2D_LOOPED
// is 4 + 1 = 5 and SOUND_TYPE_3D_LOOPED is 8 + 1 = 9. The two music types have the same values as
// the 2D ones, so the number alone doesn't tell them apart.
struct Constant {
    const char* name;
    long value;
};

// In the order the module adds them: sound types, channel groups, reverb presets. Presets 6
// and 11 end in a space; scripts reach them only by that name.
constexpr Constant kConstants[] = {
    {"SOUND_TYPE_LOOPED", 1},    {"SOUND_TYPE_STREAM", 2},
    {"SOUND_TYPE_2D", 4},        {"SOUND_TYPE_3D", 8},
    {"SOUND_TYPE_HARDWARE", 16}, {"SOUND_TYPE_SOFTWARE", 32},
    {"SOUND_TYPE_2D_LOOPED", 5}, {"SOUND_TYPE_3D_LOOPED", 9},
    {"SOUND_TYPE_MUSIC", 4},     {"SOUND_TYPE_MUSIC_LOOPED", 5},
    {"CHANNEL_GROUP_FX", 0},     {"CHANNEL_GROUP_UI", 1},
    {"CHANNEL_GROUP_SCENE", 2},  {"CHANNEL_GROUP_CHARACTER", 3},
    {"REVERB_GENERIC", 0},       {"REVERB_PADDEDCELL", 1},
    {"REVERB_ROOM", 2},          {"REVERB_BATHROOM", 3},
    {"REVERB_LIVINGROOM", 4},    {"REVERB_STONEROOM", 5},
    {"REVERB_AUDITORIUM ", 6},   {"REVERB_CONCERTHALL", 7},
    {"REVERB_CAVE", 8},          {"REVERB_ARENA", 9},
    {"REVERB_HANGAR", 10},       {"REVERB_CARPETTEDHALLWAY ", 11},
    {"REVERB_HALLWAY", 12},      {"REVERB_STONECORRIDOR", 13},
    {"REVERB_ALLEY", 14},        {"REVERB_FOREST", 15},
    {"REVERB_CITY", 16},         {"REVERB_MOUNTAINS", 17},
    {"REVERB_QUARRY", 18},       {"REVERB_PLAIN", 19},
    {"REVERB_PARKINGLOT", 20},   {"REVERB_SEWERPIPE", 21},
    {"REVERB_UNDERWATER", 22},
};

// Returns a new reference, so a wrapper can hand the result straight back to Python.
PyObject* Bool(bool value) { return PyBool_FromLong(value); }

// Operations without arguments answering a bool; NoAudio without the service.
template <bool (IAudio::*Operation)(), bool NoAudio>
PyObject* AskBool(PyObject*, PyObject*) {
    // The answer without a service is a template argument because it differs by operation: is_mute
    // then reports True, init_succeed reports False.
    IAudio* service = AudioService();
    return Bool(service != nullptr ? (service->*Operation)() : NoAudio);
}

// Operations without arguments whose answer the scripts do not see.
template <auto Operation>
PyObject* Order(PyObject*, PyObject*) {
    // Operation is declared auto, so a member function with any return type fits here; its result
    // is dropped.
    if (IAudio* service = AudioService())
        (service->*Operation)();
    Py_RETURN_NONE;
}

// Operations on one name.
template <void (IAudio::*Operation)(const char*)>
PyObject* OrderByName(PyObject*, PyObject* args) {
    // The name is borrowed from the argument object and is only good during this call; a service
    // that wants it longer has to copy it.
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    if (IAudio* service = AudioService())
        (service->*Operation)(name);
    Py_RETURN_NONE;
}

// Without a service the answer is False, which a script can't tell from the service's own refusal.
template <bool (IAudio::*Operation)(const char*)>
PyObject* AskByName(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    IAudio* service = AudioService();
    return Bool(service != nullptr && (service->*Operation)(name));
}

// Operations on one flag ("b").
template <void (IAudio::*Operation)(bool)>
PyObject* Switch(PyObject*, PyObject* args) {
    // The "b" format takes an integer from 0 to 255 and raises OverflowError outside that range.
    // True, 1 and 2 therefore all switch on, 0 switches off, and 256 raises.
    unsigned char on = 0;
    if (!PyArg_ParseTuple(args, "b", &on))
        return nullptr;
    if (IAudio* service = AudioService())
        (service->*Operation)(on != 0);
    Py_RETURN_NONE;
}

// Operations on one object of which only True switches on.
template <void (IAudio::*Operation)(bool)>
PyObject* SwitchOnTrue(PyObject*, PyObject* args) {
    // The value is compared by identity with the True object, not by truth: set_mute(True)
    // switches on, while set_mute(1) counts as off. No type of argument raises.
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(args, "O", &value))
        return nullptr;
    if (IAudio* service = AudioService())
        (service->*Operation)(value == Py_True);
    Py_RETURN_NONE;
}

// Parses three script vectors into float arrays. The format has to ask for exactly three plain
// objects, since three pointers are passed to the parser, and outs may hold at most three targets,
// in argument order. On false a Python exception is set.
bool ReadVectors(PyObject* args, const char* format, std::initializer_list<float*> outs) {
    PyObject* objects[3] = {};
    if (!PyArg_ParseTuple(args, format, &objects[0], &objects[1], &objects[2]))
        return false;
    size_t i = 0;
    for (float* out : outs) {
        // Targets are filled one by one, so when the second argument is bad the first target is
        // already written. Callers have to discard all of them on false.
        if (!CopyScriptVector(objects[i++], out)) {
            PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
            return false;
        }
    }
    return true;
}

PyObject* Set3DSetting(PyObject*, PyObject* args) {
    float doppler = 0.0f;
    float distance = 0.0f;
    float rolloff = 0.0f;
    if (!PyArg_ParseTuple(args, "fff", &doppler, &distance, &rolloff))
        return nullptr;
    if (IAudio* service = AudioService())
        service->Set3DSettings(doppler, distance, rolloff);
    Py_RETURN_NONE;
}

PyObject* Set3DListener(PyObject*, PyObject* args) {
    // Left uninitialised on purpose of ReadVectors: the values are only meaningful once it has
    // returned true, hence the early return.
    float position[3];
    float forward[3];
    float up[3];
    if (!ReadVectors(args, "OOO", {position, forward, up}))
        return nullptr;
    // Scripts pass only position, forward and up, so the service's second vector is zero on every
    // call.
    const float still[3] = {0.0f, 0.0f, 0.0f};
    if (IAudio* service = AudioService())
        service->Set3DListener(position, still, forward, up);
    Py_RETURN_NONE;
}

PyObject* LoadEvents(PyObject*, PyObject* args) {
    const char* file = nullptr;
    if (!PyArg_ParseTuple(args, "s", &file))
        return nullptr;
    // The script gets None whether or not loading worked. A failed load shows up only in the log,
    // and a missing service isn't logged at all.
    IAudio* service = AudioService();
    if (service != nullptr && !service->LoadEventProject(file))
        common::LogMessage(kLoadFailedLevel, "Failed to load fev %s", file);
    Py_RETURN_NONE;
}

PyObject* SetAlias(PyObject*, PyObject* args) {
    const char* project = nullptr;
    const char* alias = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &project, &alias))
        return nullptr;
    if (IAudio* service = AudioService())
        service->SetProjectAlias(project, alias);
    Py_RETURN_NONE;
}

PyObject* GetEventCount(PyObject*, PyObject*) {
    IAudio* service = AudioService();
    return PyInt_FromLong(service != nullptr ? service->GetEventCount() : 0);
}

PyObject* GetEventName(PyObject*, PyObject* args) {
    int index = 0;
    if (!PyArg_ParseTuple(args, "i", &index))
        return nullptr;
    // Zero-filled, so the text is already terminated if the service writes a shorter name without
    // ending it.
    char name[kEventNameSize] = {};
    IAudio* service = AudioService();
    // The index isn't checked here. When the service refuses it, the script gets an empty string
    // rather than an exception.
    if (service == nullptr || !service->GetEventName(index, name, sizeof(name)))
        return PyString_FromString("");
    // PyString_FromString reads up to the first zero byte. If the service fills all 256 bytes,
    // this cuts the name at 255 characters instead of letting the read run past the buffer.
    name[kEventNameSize - 1] = '\0';
    return PyString_FromString(name);
}

// Tests both bounds with one comparison: as an unsigned number -1 becomes 4294967295, which is not
// below 4, so negative types fail just like 4 and above. On false a TypeError is set.
bool CheckGroupType(int type) {
    if (static_cast<uint32_t>(type) < kGroupTypeCount)
        return true;
    PyErr_SetString(PyExc_TypeError, "set_group_volume_by_type: no such group type");
    return false;
}

PyObject* SetGroupVolumeByType(PyObject*, PyObject* args) {
    int type = 0;
    float volume = 0.0f;
    // The type is checked only after parsing succeeded. Either failure leaves its exception set,
    // so both can share the null return.
    if (!PyArg_ParseTuple(args, "if", &type, &volume) || !CheckGroupType(type))
        return nullptr;
    // The service takes the volume before the type, the reverse of the script's order. Int and
    // float convert into each other implicitly, so swapped arguments would still compile.
    if (IAudio* service = AudioService())
        service->SetGroupVolumeByType(volume, type);
    Py_RETURN_NONE;
}

PyObject* GetGroupVolumeByType(PyObject*, PyObject* args) {
    int type = 0;
    if (!PyArg_ParseTuple(args, "i", &type) || !CheckGroupType(type))
        return nullptr;
    // Full volume is the answer without a service, and also whenever the service leaves the
    // variable unwritten.
    float volume = 1.0f;
    if (IAudio* service = AudioService())
        service->GetGroupVolumeByType(&volume, type);
    return PyFloat_FromDouble(volume);
}

PyObject* SetGroupVolumeByName(PyObject*, PyObject* args) {
    const char* group = nullptr;
    float volume = 0.0f;
    if (!PyArg_ParseTuple(args, "sf", &group, &volume))
        return nullptr;
    if (IAudio* service = AudioService())
        service->SetGroupVolumeByName(group, volume);
    Py_RETURN_NONE;
}

PyObject* GetGroupVolumeByName(PyObject*, PyObject* args) {
    const char* group = nullptr;
    if (!PyArg_ParseTuple(args, "s", &group))
        return nullptr;
    // As for the lookup by type, 1.0 stands unless the service writes a volume for this group.
    float volume = 1.0f;
    if (IAudio* service = AudioService())
        service->GetGroupVolumeByName(group, &volume);
    return PyFloat_FromDouble(volume);
}

PyObject* GetMusicVolume(PyObject*, PyObject*) {
    IAudio* service = AudioService();
    // Music volume falls back to 1.0, whereas a music parameter falls back to 0.0.
    return PyFloat_FromDouble(service != nullptr ? service->GetMusicVolume() : 1.0);
}

PyObject* SetMusicVolume(PyObject*, PyObject* args) {
    float volume = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &volume))
        return nullptr;
    if (IAudio* service = AudioService())
        service->SetMusicVolume(volume);
    Py_RETURN_NONE;
}

PyObject* GetMemSize(PyObject*, PyObject*) {
    IAudio* service = AudioService();
    // None rather than 0, so a script can tell a missing service from one that reports no memory.
    if (service == nullptr)
        Py_RETURN_NONE;
    return PyInt_FromLong(service->GetMemSize());
}

PyObject* GetMusicParameter(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    IAudio* service = AudioService();
    return PyFloat_FromDouble(service != nullptr ? service->GetMusicParameter(name) : 0.0);
}

PyObject* SetMusicParameter(PyObject*, PyObject* args) {
    const char* name = nullptr;
    float value = 0.0f;
    if (!PyArg_ParseTuple(args, "sf", &name, &value))
        return nullptr;
    if (IAudio* service = AudioService())
        service->SetMusicParameter(name, value);
    Py_RETURN_NONE;
}

// Returns the recorded paths as a tuple. Reading has a side effect: the closing
// RecordSoundPath(true) is the same call that record_sound_path(True) makes, so a second read does
// not simply repeat the first.
PyObject* GetSoundPathPlayed(PyObject*, PyObject*) {
    IAudio* service = AudioService();
    // An empty tuple keeps the return type the same, so scripts can loop over it without a check.
    if (service == nullptr)
        return PyTuple_New(0);
    const int32_t count = service->GetPlayedSoundPathCount();
    PyObject* paths = PyList_New(0);
    // A failed append clears the list, and the test for null then ends the loop.
    for (int32_t i = 0; paths != nullptr && i < count; ++i) {
        const char* path = service->GetPlayedSoundPath(i);
        // Entries without a path are skipped, so the tuple can be shorter than the count.
        if (path == nullptr)
            continue;
        PyObject* text = PyString_FromString(path);
        // PyList_Append takes its own reference, so the one held here is given up below on success
        // and on failure alike. The release accepts null for the case where the string couldn't be
        // created.
        if (text == nullptr || PyList_Append(paths, text) < 0)
            Py_CLEAR(paths);
        Py_XDECREF(text);
    }
    // The record starts afresh for the next call.
    service->RecordSoundPath(true);
    // The pending memory or append error goes on to the script. By now the record has been
    // restarted, so the paths of this round are not offered again.
    if (paths == nullptr)
        return nullptr;
    PyObject* tuple = PyList_AsTuple(paths);
    Py_DECREF(paths);
    return tuple;
}

PyObject* PrintPlayingEvents(PyObject*, PyObject* args) {
    int limit = 0;
    if (!PyArg_ParseTuple(args, "i", &limit))
        return nullptr;
    IAudio* service = AudioService();
    return Bool(service != nullptr && service->PrintPlayingEvents(limit));
}

// Strings of the sequence in order; other items are skipped. -1 without a sequence.
PyObject* CreateGroupDsp(PyObject*, PyObject* args) {
    PyObject* groups = nullptr;
    int type = 0;
    // Wrong arguments are answered with -1, like a missing service, and the parser's exception has
    // to be cleared because a non-null result must not leave one pending. Errors raised later by
    // the sequence itself do reach the script.
    if (!PyArg_ParseTuple(args, "Oi", &groups, &type)) {
        PyErr_Clear();
        return PyInt_FromLong(-1);
    }
    IAudio* service = AudioService();
    // Strings are sequences too: passing "ab" instead of ["ab"] gives the two names "a" and "b".
    if (service == nullptr || !PySequence_Check(groups))
        return PyInt_FromLong(-1);
    const Py_ssize_t size = PySequence_Size(groups);
    if (size < 0)
        return nullptr;
    // For the input ["x", 3, "y"] this ends up as "x", "y"; the vector may also stay empty and is
    // passed on like that.
    std::vector<std::string> names;
    for (Py_ssize_t i = 0; i < size; ++i) {
        PyObject* item = PySequence_GetItem(groups, i);
        if (item == nullptr)
            return nullptr;
        // The bytes are copied with their length, so embedded zeros survive and the name stays
        // valid after the item's reference is dropped. Unicode objects fail this check and are
        // skipped.
        if (PyString_Check(item))
            names.emplace_back(PyString_AS_STRING(item), static_cast<size_t>(PyString_GET_SIZE(item)));
        Py_DECREF(item);
    }
    return PyInt_FromLong(service->CreateGroupDsp(names, type));
}

PyObject* SetGroupDspParameter(PyObject*, PyObject* args) {
    int group = 0;
    int parameter = 0;
    float value = 0.0f;
    if (!PyArg_ParseTuple(args, "iif", &group, &parameter, &value))
        return nullptr;
    IAudio* service = AudioService();
    return Bool(service != nullptr && service->SetGroupDspParameter(group, parameter, value));
}

PyObject* SetGroupActive(PyObject*, PyObject* args) {
    const char* group = nullptr;
    PyObject* active = nullptr;
    if (!PyArg_ParseTuple(args, "sO", &group, &active))
        return nullptr;
    // Only the True object activates the group; 1 deactivates it.
    if (IAudio* service = AudioService())
        service->SetGroupActive(group, active == Py_True);
    Py_RETURN_NONE;
}

PyObject* SetGroupDspActive(PyObject*, PyObject* args) {
    int group = 0;
    PyObject* active = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &group, &active))
        return nullptr;
    IAudio* service = AudioService();
    return Bool(service != nullptr && service->SetGroupDspActive(group, active == Py_True));
}

// By name, by preset number, or off with None.
PyObject* SetGlobalReverb(PyObject*, PyObject* args) {
    PyObject* reverb = nullptr;
    if (!PyArg_ParseTuple(args, "O", &reverb))
        return nullptr;
    // Python's bool is a kind of int, so True picks preset 1 and False picks preset 0. Turning the
    // reverb off takes None.
    const bool byName = PyString_Check(reverb);
    const bool byPreset = PyInt_Check(reverb);
    if (!byName && !byPreset && reverb != Py_None) {
        PyErr_SetString(PyExc_TypeError, "use None or reverb name!");
        return nullptr;
    }
    // Looked up after the type check, so a wrong argument raises even when there is no audio.
    IAudio* service = AudioService();
    if (service == nullptr)
        Py_RETURN_FALSE;
    if (byPreset)
        return Bool(service->SetGlobalReverbPreset(static_cast<int32_t>(PyInt_AS_LONG(reverb))));
    // A null name is how None reaches the service. The string pointer is borrowed from the
    // argument and lasts for this call.
    return Bool(service->SetGlobalReverb(byName ? PyString_AS_STRING(reverb) : nullptr));
}

PyObject* SetVisibleDistance(PyObject*, PyObject* args) {
    float distance = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &distance))
        return nullptr;
    if (IAudio* service = AudioService())
        service->SetVisibleDistance(distance);
    Py_RETURN_FALSE;
}

PyObject* AutoFreeMemory(PyObject*, PyObject* args) {
    unsigned char on = 0;
    if (!PyArg_ParseTuple(args, "b", &on))
        return nullptr;
    IAudio* service = AudioService();
    // False here against None after a forwarded call: both are falsy, so a script has to compare
    // with None to see the difference.
    if (service == nullptr)
        Py_RETURN_FALSE;
    service->AutoFreeMemory(on != 0);
    Py_RETURN_NONE;
}

PyObject* SetAutoFreeMemorySetting(PyObject*, PyObject* args) {
    const char* project = nullptr;
    int maxFreeTimes = 0;
    float minLength = 0.0f;
    float fourth = kDefaultAutoFreeFourth;
    // Everything after the bar is optional, and the parser leaves the variable of an absent
    // argument untouched, so the default set above survives.
    if (!PyArg_ParseTuple(args, "sif|f", &project, &maxFreeTimes, &minLength, &fourth))
        return nullptr;
    IAudio* service = AudioService();
    return Bool(service != nullptr && service->SetAutoFreeMemorySetting(project, maxFreeTimes, minLength, fourth));
}

// Python keeps pointers into this table, so it has to live as long as the module; the all-null row
// marks its end. Entries with METH_NOARGS have their argument count checked by Python itself,
// which is why those functions ignore their second parameter.
PyMethodDef g_audioFunctions[] = {
    {"init_succeed", AskBool<&IAudio::IsInitialized, false>, METH_NOARGS, nullptr},
    {"set_3d_setting", Set3DSetting, METH_VARARGS, nullptr},
    {"set_3d_listener", Set3DListener, METH_VARARGS, nullptr},
    {"load_events", LoadEvents, METH_VARARGS, nullptr},
    {"unload_events", AskByName<&IAudio::UnloadEventProject>, METH_VARARGS, nullptr},
    {"set_alias", SetAlias, METH_VARARGS, nullptr},
    {"limit_events", Switch<&IAudio::LimitEvents>, METH_VARARGS, nullptr},
    {"get_event_count", GetEventCount, METH_NOARGS, nullptr},
    {"get_event_name", GetEventName, METH_VARARGS, nullptr},
    {"set_group_volume_by_type", SetGroupVolumeByType, METH_VARARGS, nullptr},
    {"get_group_volume_by_type", GetGroupVolumeByType, METH_VARARGS, nullptr},
    {"set_group_volume_by_name", SetGroupVolumeByName, METH_VARARGS, nullptr},
    {"get_group_volume_by_name", GetGroupVolumeByName, METH_VARARGS, nullptr},
    {"stop_group_volume_by_name", OrderByName<&IAudio::StopGroup>, METH_VARARGS, nullptr},
    {"play_sound", PlaySound, METH_VARARGS, nullptr},
    {"play_event", PlayEvent, METH_VARARGS, nullptr},
    {"play_event_with_selected_idx", PlayEventWithSelectedIndex, METH_VARARGS, nullptr},
    {"play_cue", AskByName<&IAudio::PlayCue>, METH_VARARGS, nullptr},
    {"stop_cue", OrderByName<&IAudio::StopCue>, METH_VARARGS, nullptr},
    {"stop_all_cue", Order<&IAudio::StopAllCues>, METH_NOARGS, nullptr},
    {"get_music_volume", GetMusicVolume, METH_NOARGS, nullptr},
    {"set_music_volume", SetMusicVolume, METH_VARARGS, nullptr},
    {"preload_group", AskByName<&IAudio::PreloadGroup>, METH_VARARGS, nullptr},
    {"set_mute", SwitchOnTrue<&IAudio::SetMute>, METH_VARARGS, nullptr},
    {"is_mute", AskBool<&IAudio::IsMute, true>, METH_NOARGS, nullptr},
    {"print_memory_status", Order<&IAudio::PrintMemoryStatus>, METH_NOARGS, nullptr},
    {"get_mem_size", GetMemSize, METH_NOARGS, nullptr},
    {"get_music_parameter", GetMusicParameter, METH_VARARGS, nullptr},
    {"set_music_parameter", SetMusicParameter, METH_VARARGS, nullptr},
    {"record_sound_path", SwitchOnTrue<&IAudio::RecordSoundPath>, METH_VARARGS, nullptr},
    {"get_sound_path_played", GetSoundPathPlayed, METH_NOARGS, nullptr},
    {"print_playing_events", PrintPlayingEvents, METH_VARARGS, nullptr},
    {"mixer_suspend", AskBool<&IAudio::MixerSuspend, false>, METH_NOARGS, nullptr},
    {"mixer_resume", AskBool<&IAudio::MixerResume, false>, METH_NOARGS, nullptr},
    {"create_group_dsp", CreateGroupDsp, METH_VARARGS, nullptr},
    {"set_group_dsp_parameter", SetGroupDspParameter, METH_VARARGS, nullptr},
    {"set_group_active", SetGroupActive, METH_VARARGS, nullptr},
    {"set_group_dsp_active", SetGroupDspActive, METH_VARARGS, nullptr},
    {"release_all_dsp", AskBool<&IAudio::ReleaseAllDsp, false>, METH_NOARGS, nullptr},
    {"set_global_reverb", SetGlobalReverb, METH_VARARGS, nullptr},
    {"set_visible_distance", SetVisibleDistance, METH_VARARGS, nullptr},
    {"set_volumestate_callback", SetVolumeStateCallback, METH_VARARGS, nullptr},
    {"purge", Order<&IAudio::Purge>, METH_NOARGS, nullptr},
    {"reinit", Order<&IAudio::Reinit>, METH_NOARGS, nullptr},
    {"force_use_2d_mode", Switch<&IAudio::ForceUse2DMode>, METH_VARARGS, nullptr},
    {"auto_free_memory", AutoFreeMemory, METH_VARARGS, nullptr},
    {"set_auto_free_memory_setting", SetAutoFreeMemorySetting, METH_VARARGS, nullptr},
    {"free_all_events_memory", AskByName<&IAudio::FreeAllEventsMemory>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The interpreter is about to end: the service must not call into it any more.
void StopAudioScriptService() {
    // The service is unhooked before the callback is dropped, so it no longer holds the trampoline
    // when the callback goes. The drop also happens when there is no service.
    if (IAudio* service = AudioService())
        service->SetVolumeStateCallback(nullptr);
    DropVolumeStateCallback();
}

// Exists for its initialiser, which enters InitAudioModule under "audio" during static
// initialisation. The value itself is not read, hence the attribute.
[[maybe_unused]] const bool g_audioInTable = RegisterScriptModule("audio", InitAudioModule);

}  // namespace

// Errors are not returned: each early exit leaves the Python exception pending and the module
// partly filled, so the caller has to look for a pending exception.
void InitAudioModule() {
    ForgetAudioRecordMode();
    HostExtensions& extensions = GetHostExtensions();
    // These two hooks are set before the module exists and stay set if a later step fails. Both
    // dereference the sound directly, so they need a non-null one that hasn't been released.
    extensions.isSoundPlaying = [](audio::ISound* sound) { return sound->IsPlaying(); };
    extensions.releaseSound = [](audio::ISound* sound) { sound->Release(); };
    // Py_InitModule4 returns a borrowed reference, so no path below gives the module back.
    PyObject* module = Py_InitModule4("audio", g_audioFunctions, "audio manager.", nullptr, PYTHON_API_VERSION);
    if (module == nullptr || !AddTypeToModule(module, "sound", AudioSoundType()) ||
        !AddTypeToModule(module, "event", AudioEventType()))
        return;
    // Stops at the first failure; constants added before it stay in the module.
    for (const Constant& constant : kConstants) {
        if (PyModule_AddIntConstant(module, constant.name, constant.value) < 0)
            return;
    }
    // Has to succeed before the service learns of the trampoline, since the service may call it
    // from then on.
    if (!PrepareVolumeStateTrampoline())
        return;
    // The stop hook is installed only together with the registration it undoes. Without a service
    // neither is set.
    if (IAudio* service = AudioService()) {
        service->SetVolumeStateCallback(VolumeStateTrampoline);
        extensions.stopAudioPlayback = StopAudioScriptService;
    }
}

}  // namespace zubo::python
