#include "engine/plugins/qllive/py_qllive_player.h"

#include <limits>
#include <map>
#include <new>

#include "engine/gl/gl_interface.h"
#include "engine/plugins/qllive/ql_live_player_win32.h"
#include "engine/plugins/qllive/qllive_docs.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/dyntex_module.h"
#include "engine/python/type_object_init.h"
#include "engine/zbdyntex/frame_provider.h"
#include "engine/zbdyntex/i_data_provider.h"

namespace zubo::qllive {

namespace {

using python::bind::kEndOfProperties;
using python::bind::TargetFunctionRaising;
using python::bind::TargetProperty;

constexpr char kTypeName[] = "qllive.player";
constexpr char kInvalidUrl[] = "Invalid play url.";
constexpr char kInvalidLogin[] = "invalid login info.";
constexpr char kInvalidUserInfo[] = "Invalid user info.";
constexpr char kInvalidExtraInfo[] = "extra_info.";
constexpr char kInvalidVolume[] = "Invalid volume.";
constexpr char kInvalidVbr[] = "Invalid vbr.";
constexpr char kInvalidSeek[] = "must seek to a valid time";
constexpr char kNoPlayer[] = "qllive.player has no player: its __init__ failed or never ran";

template <const char* Text>
using Refuse = python::bind::RaiseOnMismatch<&PyExc_RuntimeError, Text>;
using KeepParserError = python::bind::KeepParserError;

PlayerObject* As(PyObject* self) { return reinterpret_cast<PlayerObject*>(self); }

std::map<int32_t, PyObject*>& Players() {
    static std::map<int32_t, PyObject*> players;
    return players;
}

QLLivePlayerWin32* PlayerOf(PlayerObject* object) {
    return object->holder != nullptr ? object->holder->get() : nullptr;
}

// The object's player; null with RuntimeError when it has none.
struct PlayerOwner {
    using Native = QLLivePlayer;
    static constexpr bool kFindFirst = true;
    static QLLivePlayer* Find(PyObject* self) {
        QLLivePlayer* player = PlayerOf(As(self));
        if (player == nullptr) {
            PyErr_SetString(PyExc_RuntimeError, kNoPlayer);
        }
        return player;
    }
};

// The object itself, for what touches its own fields.
struct ObjectOwner {
    using Native = PlayerObject;
    static constexpr bool kFindFirst = true;
    static PlayerObject* Find(PyObject* self) {
        if (PlayerOf(As(self)) == nullptr) {
            PyErr_SetString(PyExc_RuntimeError, kNoPlayer);
            return nullptr;
        }
        return As(self);
    }
};

// Takes the object out of the file and lets its player go.
void DropPlayer(PlayerObject* object) {
    if (QLLivePlayerWin32* player = PlayerOf(object)) {
        auto filed = Players().find(player->InstanceId());
        if (filed != Players().end() && filed->second == reinterpret_cast<PyObject*>(object)) {
            Players().erase(filed);
        }
    }
    delete object->holder;
    object->holder = nullptr;
}

int Initialise(PyObject* self, PyObject* args, PyObject* keywords) {
    if ((keywords != nullptr && PyDict_Size(keywords) != 0) || !PyArg_ParseTuple(args, ":player")) {
        if (!PyErr_Occurred()) {
            PyErr_SetString(PyExc_TypeError, "player() takes no keyword arguments");
        }
        return -1;
    }
    PlayerObject* object = As(self);
    DropPlayer(object);
    DropProviderAndCallbacks(object);
    try {
        object->holder = new std::shared_ptr<QLLivePlayerWin32>(std::make_shared<QLLivePlayerWin32>());
    } catch (const std::bad_alloc&) {
        object->holder = nullptr;
    }
    if (object->holder == nullptr || *object->holder == nullptr) {
        delete object->holder;
        object->holder = nullptr;
        PyErr_SetString(PyExc_RuntimeError, "qllive.player.init failed");
        return -1;
    }
    Players()[(*object->holder)->InstanceId()] = self;
    return 0;
}

void Deallocate(PyObject* self) {
    PlayerObject* object = As(self);
    DropPlayer(object);
    DropProviderAndCallbacks(object);
    Py_TYPE(self)->tp_free(self);
}

PyObject* Describe(PyObject*) { return PyString_FromString(kTypeName); }

template <PlayerCallback Which>
PyObject* GetCallback(PyObject* self, void*) {
    PyObject* callback = As(self)->callbacks[static_cast<size_t>(Which)];
    PyObject* value = callback != nullptr ? callback : Py_None;
    Py_INCREF(value);
    return value;
}

// None, a missing value or anything that cannot be called leaves the slot empty, without an error.
template <PlayerCallback Which>
int SetCallback(PyObject* self, PyObject* value, void*) {
    PyObject*& slot = As(self)->callbacks[static_cast<size_t>(Which)];
    Py_CLEAR(slot);
    if (value != nullptr && value != Py_None && PyCallable_Check(value)) {
        Py_INCREF(value);
        slot = value;
    }
    return 0;
}

template <PlayerCallback Which>
PyGetSetDef Callback(const char* name) {
    return {const_cast<char*>(name), &GetCallback<Which>, &SetCallback<Which>, const_cast<char*>(docs::Of(name)),
            nullptr};
}

int32_t CurrentPosition(QLLivePlayer& player) { return player.GetCurrentPosition(); }
int32_t Duration(QLLivePlayer& player) { return player.GetDuration(); }
bool FreeFlow(QLLivePlayer& player) { return player.GetFreeFlow(); }
int32_t LoopCount(QLLivePlayer& player) { return player.GetLoopCount(); }

bool SetFreeFlow(QLLivePlayer& player, PyObject* value) {
    const int truth = PyObject_IsTrue(value);
    if (truth < 0) {
        return false;
    }
    player.SetFreeFlow(truth == 1);
    return true;
}

// An int or a long; one beyond 32 bits counts as the nearest that fits.
bool SetLoopCount(QLLivePlayer& player, PyObject* value) {
    if (!PyInt_Check(value) && !PyLong_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "Loop count: a long or int is required!");
        return false;
    }
    int overflow = 0;
    long long count = PyLong_Check(value) ? PyLong_AsLongLongAndOverflow(value, &overflow) : PyInt_AS_LONG(value);
    if (count == -1 && PyErr_Occurred() != nullptr) {
        return false;
    }
    if (overflow != 0) {
        count = overflow > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    }
    count = std::clamp<long long>(count, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    player.SetLoopCount(static_cast<int32_t>(count));
    return true;
}

PyGetSetDef* Properties() {
    static PyGetSetDef properties[] = {
        Callback<PlayerCallback::kGetVbrList>("get_vbr_list_callback"),
        Callback<PlayerCallback::kError>("error_callback"),
        Callback<PlayerCallback::kVideoReady>("video_ready_callback"),
        Callback<PlayerCallback::kVideoComplete>("video_complete_callback"),
        Callback<PlayerCallback::kReportStat>("report_stat_callback"),
        Callback<PlayerCallback::kSeekComplete>("seek_complete_callback"),
        Callback<PlayerCallback::kFreeFlow>("free_flow_callback"),
        TargetProperty<"current_position", PlayerOwner, &CurrentPosition>(docs::Of("current_position")),
        TargetProperty<"duration", PlayerOwner, &Duration>(docs::Of("duration")),
        TargetProperty<"free_flow", PlayerOwner, &FreeFlow, &SetFreeFlow>(docs::Of("free_flow")),
        TargetProperty<"loop_count", PlayerOwner, &LoopCount, &SetLoopCount>(docs::Of("loop_count")),
        kEndOfProperties,
    };
    return properties;
}

void Login(QLLivePlayer& player, const char* src, const char* urs, const char* password) {
    player.Login(src, urs, password);
}

// The cached object, or a new one over the player's provider for the device the engine draws with:
// Direct3D 9 (type 3) while no GL interface is current, else GL's pixel buffers (type 0).
PyObject* FetchDataProvider(PlayerObject& object) {
    if (object.provider != nullptr) {
        Py_INCREF(object.provider);
        return object.provider;
    }
    const int32_t type =
        gl::GetGLInterfaceKind() == gl::GLInterfaceKind::None ? dyntex::kProviderTypeDX9 : dyntex::kProviderTypePBO;
    std::shared_ptr<dyntex::IDataProvider> provider = PlayerOf(&object)->FetchDataProvider(type);
    if (provider == nullptr) {
        Py_RETURN_NONE;
    }
    python::InitDyntexModule();
    PyObject* made = python::NewDataProvider(std::move(provider));
    if (made == nullptr) {
        return nullptr;
    }
    object.provider = made;
    Py_INCREF(made);
    return made;
}

PyMethodDef* Methods() {
    using P = PlayerOwner;
    static PyMethodDef methods[] = {
        TargetFunctionRaising<"play", "s", P, &QLLivePlayer::Play, Refuse<kInvalidUrl>>(docs::Of("play")),
        TargetFunctionRaising<"play_live", "s", P, &QLLivePlayer::Play, Refuse<kInvalidUrl>>(docs::Of("play_live")),
        TargetFunctionRaising<"login", "ss|s", P, &Login, Refuse<kInvalidLogin>, nullptr>(docs::Of("login")),
        TargetFunctionRaising<"set_user_info", "is", P, &QLLivePlayer::SetUserInfo, Refuse<kInvalidUserInfo>>(
            docs::Of("set_user_info")),
        TargetFunctionRaising<"set_extra_info", "s", P, &QLLivePlayer::SetExtraInfo, Refuse<kInvalidExtraInfo>>(
            docs::Of("set_extra_info")),
        TargetFunctionRaising<"stop", "", P, &QLLivePlayer::Stop, KeepParserError>(docs::Of("stop")),
        TargetFunctionRaising<"set_volume", "f", P, &QLLivePlayer::SetVolume, Refuse<kInvalidVolume>>(
            docs::Of("set_volume")),
        TargetFunctionRaising<"set_vbr", "s", P, &QLLivePlayer::SetVbr, Refuse<kInvalidVbr>>(docs::Of("set_vbr")),
        TargetFunctionRaising<"fetch_data_provider", "", ObjectOwner, &FetchDataProvider, KeepParserError>(
            docs::Of("fetch_data_provider")),
        TargetFunctionRaising<"play_vod", "s", P, &QLLivePlayer::PlayVod, Refuse<kInvalidUrl>>(docs::Of("play_vod")),
        TargetFunctionRaising<"pause", "", P, &QLLivePlayer::Pause, KeepParserError>(docs::Of("pause")),
        TargetFunctionRaising<"resume", "", P, &QLLivePlayer::Resume, KeepParserError>(docs::Of("resume")),
        TargetFunctionRaising<"seek_to", "i", P, &QLLivePlayer::SeekTo, Refuse<kInvalidSeek>>(docs::Of("seek_to")),
        {nullptr, nullptr, 0, nullptr},
    };
    return methods;
}

PyTypeObject g_type;

}  // namespace

PyTypeObject* ReadyPlayerType() {
    // Filled once: a second set-up must not clear a type that objects use.
    static const bool filled = [] {
        python::InitTypeObject(g_type, kTypeName, sizeof(PlayerObject));
        g_type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        g_type.tp_doc = docs::Of("player");
        g_type.tp_new = PyType_GenericNew;
        g_type.tp_init = &Initialise;
        g_type.tp_dealloc = &Deallocate;
        g_type.tp_repr = &Describe;
        g_type.tp_str = &Describe;
        g_type.tp_methods = Methods();
        g_type.tp_getset = Properties();
        return true;
    }();
    return filled && PyType_Ready(&g_type) == 0 ? &g_type : nullptr;
}

PlayerObject* FindPlayer(int32_t instanceId) {
    const auto filed = Players().find(instanceId);
    return filed != Players().end() ? As(filed->second) : nullptr;
}

std::vector<PyObject*> TakePlayers() {
    std::vector<PyObject*> players;
    for (const auto& [id, object] : Players()) {
        Py_INCREF(object);
        players.push_back(object);
    }
    Players().clear();
    return players;
}

void DropProviderAndCallbacks(PlayerObject* player) {
    Py_CLEAR(player->provider);
    for (PyObject*& callback : player->callbacks) {
        Py_CLEAR(callback);
    }
}

}  // namespace zubo::qllive
