// world.scene's loading and streaming: load (with automatic streaming), the viewers, the streamed-node
// check and viewer 0's position and ranges.
#include <Python.h>

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/shared_object_type.h"
#include "engine/utils/log_front.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/python/script_vector.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::KeywordTargetFunction;
using python::bind::TargetFunction;

// The viewer the streaming properties act on.
constexpr int32_t kDefaultViewer = 0;

// The source's type picks the route: a str is a file path, loaded whole or streamed; a shared
// object is loaded from its resource. None raises, but any other type simply reports (False, 0).
PyObject* LoadSource(Scene& scene, PyObject* source, PyObject* placing, PyObject* autoLoad) {
    if (source == Py_None) {
        common::LogError("scene source is empty");
        PyErr_SetString(PyExc_TypeError, "scene source is empty");
        return nullptr;
    }
    // The placement stays the identity unless a vector or a matrix is given. None, the default,
    // and values of other types both end up here without an error.
    Matrix placement = Matrix::Identity();
    if (IsScriptVector(placing))
        placement.SetTranslation(ScriptVectorValue(placing));
    else if (IsScriptMatrix(placing))
        placement = ScriptMatrixValue(placing);
    // Only True itself streams: a truthy number does not.
    const bool streamed = autoLoad == Py_True;
    uint32_t layer = 0;
    bool loaded = false;
    if (PyString_Check(source)) {
        const char* path = PyString_AsString(source);
        loaded = streamed ? scene.LoadStreaming(path, &layer, &placement)
                          : scene.LoadFromFile(path, &layer, &placement) != nullptr;
    } else if (python::IsSharedObject(source)) {
        // Scene data is loaded at once: auto_load is looked at only for a path.
        loaded = scene.Load(python::GetSharedObjectResource(source), &layer, &placement) != nullptr;
    }
    // "N" hands the new bool reference over to the tuple, where "O" would add one that nobody
    // releases. After a failed load the layer id is reported as 0, whatever the loader wrote to
    // it.
    return Py_BuildValue("(NI)", PyBool_FromLong(loaded), loaded ? layer : 0u);
}

PyObject* AddStreamingViewer(Scene& scene, PyObject* centre) {
    // The centre is checked before the viewer is made, so a wrong argument does not leave an extra
    // viewer behind whose id the script never learns.
    if (centre != Py_None && !IsScriptVector(centre)) {
        PyErr_SetString(PyExc_TypeError, "Invalid parameter!");
        return nullptr;
    }
    const int32_t id = scene.AddViewer();
    // An id of -1 means that no viewer was made, so there is nothing to place.
    if (id != -1 && centre != Py_None)
        scene.UpdateViewer(id, ScriptVectorValue(centre));
    // The id goes out unsigned: -1 becomes 4294967295, the value a script must compare with to
    // notice the failure.
    return PyInt_FromSize_t(static_cast<uint32_t>(id));
}

PyObject* UpdateStreamingViewer(Scene& scene, unsigned int id, PyObject* centre) {
    if (!IsScriptVector(centre)) {
        PyErr_SetString(PyExc_TypeError, "invalid parameter!");
        return nullptr;
    }
    // Turns the id back to signed, so the 4294967295 of a failed add_viewer is -1 again here.
    scene.UpdateViewer(static_cast<int32_t>(id), ScriptVectorValue(centre));
    Py_RETURN_NONE;
}

void RemoveStreamingViewer(Scene& scene, unsigned int id) { scene.RemoveViewer(static_cast<int32_t>(id)); }

PyObject* CheckStreamedNode(Scene& scene, PyObject* position) {
    if (!IsScriptVector(position)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return nullptr;
    }
    // Turns the scene's answer for the chunk at the position into a Python bool; only a wrong
    // argument type raises.
    return PyBool_FromLong(scene.IsNodeLoaded(ScriptVectorValue(position)));
}

// The load manager a streaming setter works on: null without one (the setter then does nothing) or with
// an error raised for a deletion or a destroyed scene (`failed`).
SceneLoadMgr* StreamingSetterMgr(PyObject* self, PyObject* value, bool& failed) {
    // Starts as true so that both early returns count as errors. It is cleared only once the scene
    // is found, which lets callers tell a null that means "raised" from a null that means "not
    // streaming".
    failed = true;
    // Python calls a setter with a null value for `del`. This is tested before the scene, so
    // deleting on a destroyed scene raises the TypeError.
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "the attribute cannot be deleted!");
        return nullptr;
    }
    Scene* scene = GuardedScene(self);
    if (scene == nullptr)
        return nullptr;
    failed = false;
    return scene->GetLoadMgr(false);
}

PyObject* GetDefaultViewerPosition(PyObject* self, void*) {
    Scene* scene = GuardedScene(self);
    if (scene == nullptr)
        return nullptr;
    // A scene that does not stream yet reports this starting value, (0, 0, 0), instead of raising.
    Vector3 position(0.0f, 0.0f, 0.0f);
    if (const SceneLoadMgr* mgr = scene->GetLoadMgr(false))
        mgr->GetViewerPosition(kDefaultViewer, position);
    return NewScriptVector(position);
}

int SetDefaultViewerPosition(PyObject* self, PyObject* value, void*) {
    bool failed = false;
    SceneLoadMgr* mgr = StreamingSetterMgr(self, value, failed);
    if (failed)
        return -1;
    // The value is checked before the manager, so a wrong type raises even when the scene does not
    // stream and the assignment would have done nothing.
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_RuntimeError, "math3d.vector is needed!");
        return -1;
    }
    // Without a manager the position is dropped, not kept for later: a script has to set it again
    // once the scene streams.
    if (mgr != nullptr)
        mgr->UpdateViewer(kDefaultViewer, ScriptVectorValue(value));
    return 0;
}

// One of viewer 0's ranges; 0.0 before the scene streams.
template <float (SceneLoadMgr::*get)(int32_t) const, void (SceneLoadMgr::*set)(int32_t, float)>
struct StreamingRange {
    // Each instantiation yields a static pair with the plain signatures PyGetSetDef stores, so
    // both go straight into the table. The last argument is the table's closure pointer, which is
    // unused.
    static PyObject* Get(PyObject* self, void*) {
        Scene* scene = GuardedScene(self);
        if (scene == nullptr)
            return nullptr;
        const SceneLoadMgr* mgr = scene->GetLoadMgr(false);
        return PyFloat_FromDouble(mgr != nullptr ? (mgr->*get)(kDefaultViewer) : 0.0);
    }
    static int Set(PyObject* self, PyObject* value, void*) {
        bool failed = false;
        SceneLoadMgr* mgr = StreamingSetterMgr(self, value, failed);
        if (failed)
            return -1;
        // Whole numbers count as ranges too; anything else is refused.
        if (PyBool_Check(value) || !(PyFloat_Check(value) || PyInt_Check(value) || PyLong_Check(value))) {
            // The bool test has to come first: bool is a subclass of int in Python, so True would
            // otherwise pass as a whole number.
            PyErr_SetString(PyExc_RuntimeError, "float is needed!");
            return -1;
        }
        float range = 0.0f;
        // Returning -1 tells Python that an exception is set, so this relies on ScriptFloat
        // raising whenever it returns false.
        if (!ScriptFloat(value, range))
            return -1;
        // As with the position, a range set before streaming passes the checks and is then
        // dropped.
        if (mgr != nullptr)
            (mgr->*set)(kDefaultViewer, range);
        return 0;
    }
};

using ViewRange = StreamingRange<&SceneLoadMgr::GetViewRange, &SceneLoadMgr::SetViewRange>;
using TerrainRange = StreamingRange<&SceneLoadMgr::GetTerrainRange, &SceneLoadMgr::SetTerrainRange>;
using DetourRange = StreamingRange<&SceneLoadMgr::GetDetourRange, &SceneLoadMgr::SetDetourRange>;

// The names follow the order of the format letters and end with a null, as Python's keyword
// parsing expects.
constexpr const char* kLoadNames[] = {"source", "args", "auto_load", nullptr};
constexpr const char* kAddViewerNames[] = {"center", nullptr};

// The Py_None defaults matter to the handlers: LoadSource takes None as no placement and, since it
// is not True, as no streaming; AddStreamingViewer takes it as no centre.
const PyMethodDef kStreamingMethods[] = {
    KeywordTargetFunction<"load", "O|OO", SceneOwner, &LoadSource, kLoadNames, Py_None, Py_None>(
        "load(source, args=None, auto_load=False): adds a scene file or scene data, placed by a math3d.vector "
        "offset or a math3d.matrix; auto_load=True streams the file around the viewers. (success, layer id)."),
    KeywordTargetFunction<"add_viewer", "|O", SceneOwner, &AddStreamingViewer, kAddViewerNames, Py_None>(
        "add_viewer(center=None): a new streaming viewer's id, at center when given; 4294967295 before the scene "
        "streams."),
    TargetFunction<"update_viewer", "IO", SceneOwner, &UpdateStreamingViewer>(
        "update_viewer(id, center): moves a streaming viewer."),
    TargetFunction<"remove_viewer", "I", SceneOwner, &RemoveStreamingViewer>(
        "remove_viewer(id): removes a streaming viewer (not viewer 0)."),
    TargetFunction<"check_scene_node", "O", SceneOwner, &CheckStreamedNode>(
        "check_scene_node(position): whether the streamed chunk at the position has finished loading."),
    kEndOfTable,
};

// These entries are written out by hand because their accessors find the scene themselves through
// GuardedScene. The casts are there because the name and doc fields are plain char pointers. The
// all-null entry ends the table.
const PyGetSetDef kStreamingProperties[] = {
    {const_cast<char*>("viewer_position"), GetDefaultViewerPosition, SetDefaultViewerPosition,
     const_cast<char*>("The default viewer's centre; setting it streams around the new centre."), nullptr},
    {const_cast<char*>("view_range"), ViewRange::Get, ViewRange::Set,
     const_cast<char*>("The default viewer's load radius."), nullptr},
    {const_cast<char*>("terrain_range"), TerrainRange::Get, TerrainRange::Set,
     const_cast<char*>("The default viewer's terrain radius."), nullptr},
    {const_cast<char*>("detour_range"), DetourRange::Get, DetourRange::Set,
     const_cast<char*>("The default viewer's navigation-building radius."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const PyMethodDef* SceneStreamingMethods() { return kStreamingMethods; }

const PyGetSetDef* SceneStreamingProperties() { return kStreamingProperties; }

}  // namespace zubo::world
