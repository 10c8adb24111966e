#pragma once

// The script type video.videoplayer: each object owns one player, made by its constructor and
// destroyed with the object. When the player goes first (the module's shut-down destroys every
// player) the object is left detached, and everything but its constructor raises RuntimeError.
// Main thread, interpreter lock held.

#include <Python.h>

namespace zubo::video {

class IVideoPlayer;

struct VideoPlayerObject {
    PyObject_HEAD IVideoPlayer* player;
};

// The type, readied on the first call; null with the script exception set.
PyTypeObject* ReadyVideoPlayerType();

// Takes this object's end-of-playback events out of the game's queue.
void RemoveEndEvents(VideoPlayerObject* object);

}  // namespace zubo::video
