#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

class ITrack;

// world.track: one counted reference to a motion track, made empty by kind or loaded from a track file,
// sampled at any time and, for spline tracks, edited key by key. Main thread, under the interpreter lock.
PyTypeObject* TrackScriptType();
// Readies the type and adds it to the module as `track`, with the track and spline constants.
bool AddTrackType(PyObject* module);
// The wrapper's track; null for anything else or before its constructor succeeded.
ITrack* TrackOfScript(PyObject* object);

}  // namespace zubo::world
