/*
 * Exposes a video player to scripts through an object and a player that point at each other.
 * Construct makes both links, DestroyPlayer cuts both when the object goes or is constructed
 * again, and Detach clears the object's side when the player goes first. Properties and methods
 * fetch the player through PlayerOf, so a detached object raises instead of reaching a deleted
 * player. End-of-playback callbacks wait as events in the game's queue and are taken out when
 * either side goes.
 */
#include "engine/video/module/py_video_player.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_game.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/py_callback.h"
#include "engine/python/type_object_init.h"
#include "engine/video/i_video.h"
#include "engine/video/module/video.h"
#include "engine/video/module/video_player_end_event.h"

namespace zubo::video {
namespace {

constexpr const char kDestroyed[] = "Invalid videoplayer which has been destroyed!";

// The cast holds because PyObject_HEAD comes first in VideoPlayerObject.
VideoPlayerObject* AsVideoPlayer(PyObject* self) { return reinterpret_cast<VideoPlayerObject*>(self); }

// The object's player; null with RuntimeError raised when it has none.
IVideoPlayer* PlayerOf(PyObject* self) {
    IVideoPlayer* player = AsVideoPlayer(self)->player;
    if (player == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, kDestroyed);
    }
    return player;
}

// The player's detach routine: it is going, the object stays.
void Detach(void* object) {
    auto* self = static_cast<VideoPlayerObject*>(object);
    // Cleared before the events go: an event can hold the last reference to the object, and a
    // Deallocate set off by its removal must find no player to destroy a second time.
    self->player = nullptr;
    RemoveEndEvents(self);
}

// Finds the first queued event of one object.
class VideoPlayerEventQuery final : public game::IGame::IQuery {
public:
    explicit VideoPlayerEventQuery(const VideoPlayerObject* object) : object(object) {}

    bool Visit(common::IEvent* event) override {
        if (event->IsFor(object)) {
            found = event;
            return false;
        }
        return true;
    }

    common::IEvent* found = nullptr;

private:
    const VideoPlayerObject* object;
};

// Leaves the object without a player, its events and the player's back-pointer gone, and
// destroys the player.
void DestroyPlayer(VideoPlayerObject* self) {
    IVideoPlayer* player = self->player;
    if (player == nullptr) {
        return;
    }
    RemoveEndEvents(self);
    self->player = nullptr;
    // Without this the player's destructor would call Detach on an object that may already be
    // inside Deallocate.
    player->SetScriptObject(nullptr, nullptr);
    player->Destroy();
}

int Construct(PyObject* self, PyObject* args, PyObject*) {
    const char* name = nullptr;
    unsigned char withAudio = 0;
    // The second argument is a small integer and may be left out, which means no sound. The name
    // is borrowed from args and stays valid for this call.
    if (!PyArg_ParseTuple(args, "s|b", &name, &withAudio)) {
        return -1;
    }
    VideoPlayerObject* object = AsVideoPlayer(self);
    // A second construction plays the new file in place of the first.
    DestroyPlayer(object);
    IVideoPlayer* player = Video::Instance().CreateVideoPlayer(name, withAudio != 0);
    // The previous player is already gone here, so a failed second construction leaves the object
    // detached, and its properties and methods raise until a later construction succeeds.
    if (player == nullptr) {
        PyErr_Format(PyExc_RuntimeError, "videoplayer cannot play %s", name);
        return -1;
    }
    object->player = player;
    player->SetScriptObject(object, &Detach);
    return 0;
}

void Deallocate(PyObject* self) {
    DestroyPlayer(AsVideoPlayer(self));
    Py_TYPE(self)->tp_free(self);
}

// Serves as both repr and str, so even printing a detached object raises RuntimeError.
PyObject* Describe(PyObject* self) { return PlayerOf(self) != nullptr ? PyString_FromString("videoplayer") : nullptr; }

// The getter is a template argument, so each property gets a function of its own and the table
// needs no closure pointer.
template <bool (IVideoPlayer::*Get)()>
PyObject* GetFlag(PyObject* self, void*) {
    IVideoPlayer* player = PlayerOf(self);
    return player != nullptr ? PyBool_FromLong((player->*Get)() ? 1 : 0) : nullptr;
}

// Only the object True switches the flag on.
template <void (IVideoPlayer::*Set)(bool)>
int SetFlag(PyObject* self, PyObject* value, void*) {
    IVideoPlayer* player = PlayerOf(self);
    if (player == nullptr) {
        return -1;
    }
    (player->*Set)(value == Py_True);
    return 0;
}

PyObject* GetCurTime(PyObject* self, void*) {
    IVideoPlayer* player = PlayerOf(self);
    return player != nullptr ? PyFloat_FromDouble(player->GetCurTime()) : nullptr;
}

int SetCurTime(PyObject* self, PyObject* value, void*) {
    IVideoPlayer* player = PlayerOf(self);
    if (player == nullptr) {
        return -1;
    }
    // Python passes a null value for `del player.cur_time`.
    if (value == nullptr) {
        PyErr_SetString(PyExc_AttributeError, "can't delete attribute cur_time");
        return -1;
    }
    const double seconds = PyFloat_AsDouble(value);
    // PyFloat_AsDouble returns -1.0 on failure, which is also a valid input, so only the pending
    // exception tells the two apart.
    if (PyErr_Occurred() != nullptr) {
        return -1;
    }
    // Locating also starts playback: assigning cur_time to a paused player makes it play from
    // there.
    player->LocateCurTime(static_cast<float>(seconds));
    return 0;
}

PyObject* GetTexture(PyObject* self, PyObject*) {
    IVideoPlayer* player = PlayerOf(self);
    return player != nullptr ? python::NewScriptTexture(player->GetTexture()) : nullptr;
}

PyObject* GetVideoInfo(PyObject* self, PyObject*) {
    IVideoPlayer* player = PlayerOf(self);
    if (player == nullptr) {
        return nullptr;
    }
    VideoInfo info;
    if (!player->GetVideoInfo(&info)) {
        Py_RETURN_NONE;
    }
    // The name belongs to the player; Py_BuildValue copies it into a new string, so the tuple can
    // outlive the player.
    return Py_BuildValue("(iiis)", info.width, info.height, info.frameRate, info.fileName);
}

// Queues an event that carries the callback and a one-element argument tuple holding this object.
// Passing None only removes what is queued; a new callable replaces the earlier one.
PyObject* StopPlayingCallback(PyObject* self, PyObject* args) {
    if (PlayerOf(self) == nullptr) {
        return nullptr;
    }
    PyObject* callback = nullptr;
    if (!PyArg_ParseTuple(args, "O", &callback)) {
        // A wrong number of arguments drops the parser's own message and ends in the same "Invalid
        // callback" TypeError as an object that cannot be called.
        PyErr_Clear();
        callback = nullptr;
    }
    VideoPlayerObject* object = AsVideoPlayer(self);
    if (callback == Py_None) {
        RemoveEndEvents(object);
        Py_RETURN_NONE;
    }
    if (callback == nullptr || PyCallable_Check(callback) == 0) {
        PyErr_SetString(PyExc_TypeError, "Invalid callback");
        return nullptr;
    }
    // Looked up before the old events are removed, so that without a game the call fails with
    // nothing changed.
    game::IGame* game = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    if (game == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "no game to run the callback");
        return nullptr;
    }
    RemoveEndEvents(object);
    PyObject* arguments = PyTuple_Pack(1, self);
    if (arguments == nullptr) {
        return nullptr;
    }
    // The arguments hold the object for as long as the event is queued.
    game->PostEvent(
        new VideoPlayerEndEvent<python::PyCallback>(object, python::PyCallback(callback, arguments, nullptr)));
    Py_DECREF(arguments);
    Py_RETURN_NONE;
}

PyGetSetDef g_properties[] = {
    {const_cast<char*>("play"), &GetFlag<&IVideoPlayer::IsPlaying>, &SetFlag<&IVideoPlayer::SetPlay>, nullptr, nullptr},
    {const_cast<char*>("loop"), &GetFlag<&IVideoPlayer::IsLoop>, &SetFlag<&IVideoPlayer::SetLoop>, nullptr, nullptr},
    {const_cast<char*>("cur_time"), &GetCurTime, &SetCurTime, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef g_methods[] = {
    {"get_texture", &GetTexture, METH_NOARGS, nullptr},
    {"get_video_info", &GetVideoInfo, METH_NOARGS, nullptr},
    {"stop_playing_callback", &StopPlayingCallback, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_type;

}  // namespace

void RemoveEndEvents(VideoPlayerObject* object) {
    game::IGame* game = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    if (game == nullptr) {
        return;
    }
    // Each round starts a new query, since the removal has changed the queue. With events A and B
    // queued, the rounds remove A, then B, then find nothing. If A stayed queued, the second round
    // would find A again, equal to `removed`, and return instead of looping forever.
    common::IEvent* removed = nullptr;
    for (;;) {
        VideoPlayerEventQuery query(object);
        game->QueryEvents(object, &query);
        // An event the queue does not let go is found again: stop there.
        if (query.found == nullptr || query.found == removed) {
            return;
        }
        removed = query.found;
        game->RemoveEvent(removed);
    }
}

// The slots are filled once, on the first call. PyType_Ready runs on each call, but returns at
// once for a type that is already ready.
PyTypeObject* ReadyVideoPlayerType() {
    static const bool filled = [] {
        python::InitTypeObject(g_type, "video.videoplayer", sizeof(VideoPlayerObject));
        g_type.tp_dealloc = &Deallocate;
        g_type.tp_repr = &Describe;
        g_type.tp_str = &Describe;
        g_type.tp_getset = g_properties;
        g_type.tp_methods = g_methods;
        g_type.tp_init = &Construct;
        // The generic allocation zero-fills the object, so `player` is null before the first
        // Construct, whose DestroyPlayer call relies on that.
        g_type.tp_new = PyType_GenericNew;
        return true;
    }();
    return filled && PyType_Ready(&g_type) == 0 ? &g_type : nullptr;
}

}  // namespace zubo::video
