// world.scene: the scene's named motion tracks and the objects that follow them.
#include <Python.h>

#include <cmath>

#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/utils/log_front.h"
#include "engine/world/scene/scene.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::RaiseOnMismatch;
using python::bind::Real;
using python::bind::TargetFunctionRaising;

constexpr uint16_t kAllChannels = 7;

// The messages are named arrays because they are passed as template arguments, and a string
// literal cannot be used there directly.
constexpr char kCreateTrackParse[] = "create_track: invalid parameters";
constexpr char kPlayTrackParse[] = "play_track: invalid parameters";
constexpr char kPauseTrackParse[] = "pause_track: invalid parameters";
constexpr char kAttachToTrackParse[] = "attach_to_track: invalid parameters";

// The path is also the name: the later calls look a track up by the same text that created it.
// False means either a duplicate, which is logged here, or a track that could not be made.
PyObject* CreateTrack(Scene& scene, const char* path) {
    if (scene.FindTrack(path) != nullptr) {
        common::LogWarning("track with path %s already exists!", path);
        Py_RETURN_FALSE;
    }
    return PyBool_FromLong(scene.CreateTrack(path) != nullptr);
}

// A missing track is a warning and False, not an exception, so a script that ignores the result
// sees nothing fail. PauseTrack and AttachToTrack treat it the same way.
PyObject* PlayTrack(Scene& scene, const char* name) {
    ITrack* track = scene.FindTrack(name);
    if (track == nullptr) {
        common::LogWarning("no track named %s was found!", name);
        Py_RETURN_FALSE;
    }
    track->Play();
    Py_RETURN_TRUE;
}

PyObject* PauseTrack(Scene& scene, const char* name) {
    ITrack* track = scene.FindTrack(name);
    if (track == nullptr) {
        common::LogWarning("no specified track named %s was found!", name);
        Py_RETURN_FALSE;
    }
    // Pausing leaves the track in the scene, so the same name can be played again.
    track->Pause();
    Py_RETURN_TRUE;
}

// The checks run in dependency order: the Python type before the native object is fetched, the
// object before its node, the node before the track. Wrong arguments and unusable objects raise,
// while an unknown track gives False. Nothing is attached until all have passed.
PyObject* AttachToTrack(Scene& scene, PyObject* object, const char* path, float transitTime) {
    if (!IsSpaceObjectScript(object)) {
        PyErr_SetString(PyExc_TypeError, "a space object is required!");
        return nullptr;
    }
    // A NaN or endless cross-fade would leave the node's placement NaN for good.
    if (!std::isfinite(transitTime)) {
        PyErr_SetString(PyExc_ValueError, "attach_to_track: invalid transit_time");
        return nullptr;
    }
    // The Python type being right does not prove that the native object is there, so the result is
    // tested as well.
    ISpaceObject* spaceObject = SpaceObjectOf(object);
    if (spaceObject == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid space object!");
        return nullptr;
    }
    // The downcast is unchecked: it holds only as long as GetSpaceNode returns a node that really
    // is a SpaceNode.
    auto* node = static_cast<SpaceNode*>(spaceObject->GetSpaceNode());
    if (node == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Space object doesn't have node!");
        return nullptr;
    }
    ITrack* track = scene.FindTrack(path);
    if (track == nullptr) {
        common::LogWarning("no specified track named %s was found!", path);
        Py_RETURN_FALSE;
    }
    // Scripts choose only the track and the transit time; the other arguments are fixed here. The
    // node's own answer becomes the result, so False can also mean that it did not attach.
    return PyBool_FromLong(node->AttachToTrack(track, transitTime, false, kAllChannels, 0));
}

// Each entry carries its own parse message, so arguments that do not match the format raise a
// TypeError naming the method. Leaving out transit_time passes 0.0, which the finite check
// accepts.
const PyMethodDef kTrackMethods[] = {
    TargetFunctionRaising<"create_track", "s", SceneOwner, &CreateTrack,
                          RaiseOnMismatch<&PyExc_TypeError, kCreateTrackParse>>(
        "create_track(path): makes a motion track of a track file in the scene; False when it has one of that path."),
    TargetFunctionRaising<"play_track", "s", SceneOwner, &PlayTrack,
                          RaiseOnMismatch<&PyExc_TypeError, kPlayTrackParse>>(
        "play_track(name): starts the scene's track."),
    TargetFunctionRaising<"pause_track", "s", SceneOwner, &PauseTrack,
                          RaiseOnMismatch<&PyExc_TypeError, kPauseTrackParse>>("pause_track(name): stops its clock."),
    TargetFunctionRaising<"attach_to_track", "Os|f", SceneOwner, &AttachToTrack,
                          RaiseOnMismatch<&PyExc_TypeError, kAttachToTrackParse>, Real(0.0f)>(
        "attach_to_track(object, track_path, transit_time=0.0): the object follows the scene's track."),
    kEndOfTable,
};

}  // namespace

const PyMethodDef* SceneTrackMethods() { return kTrackMethods; }

}  // namespace zubo::world
