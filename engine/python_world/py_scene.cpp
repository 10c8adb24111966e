/*
 * Gives Python scripts a handle on a Scene and turns their calls into engine calls. A handle is
 * bound to its scene either when a script constructs one, which creates the scene, or through the
 * maker registered for scenes that need a handle; both ways end in Bind. Methods and most
 * properties first fetch the scene through GuardedScene, which raises once the pointer has been
 * cleared. The handle also owns its scene in one respect: when the last reference goes,
 * deallocation destroys a scene that is still bound. AddSceneType must succeed before the type can
 * be used or recognised.
 */
#include "engine/python_world/py_scene.h"

#include <Python.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/collision/interface/i_collision_python.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/lighting/light.h"
#include "engine/world/space/object_group.h"
#include "engine/python_world/py_camera.h"
#include "engine/python/binding/script_texture.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/python_world/py_decal.h"
#include "engine/python_world/py_light.h"
#include "engine/python_world/py_scene_trigger.h"
#include "engine/python_world/py_space_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/scene/scene_script.h"
#include "engine/python_world/script_vector.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// The memory behind each script handle. The type's allocation zeroes it, so before Bind the scene
// is null, destroyed is false and there is no collision handle.
struct PyScene {
    SceneScriptHead head;
    // Null before binding, after InvalidateScene and after a failed construction; every use has to
    // allow for that.
    Scene* scene;
    // Set by the script's destroy() alone, so a scene that ended in another way leaves it false.
    bool destroyed;
    // The scene's collision world as a collision.scene_col, made on first use.
    PyObject* collisionHandle;
};

// Handles are cast between PyObject* and PyScene*, and the head carries the fields that code
// knowing only SceneScriptHead relies on, so it must sit at the very start.
static_assert(offsetof(PyScene, head) == 0);

PyTypeObject g_sceneType;
// Turns true once the type has been added to a module; until then SceneScriptType gives null and
// IsSceneScript gives false.
bool g_sceneMade = false;

// Used for x, y and z alike when the script passes no half_size, or None.
constexpr float kDefaultHalfSize = 10000.0f;
constexpr int32_t kDeallocLogLevel = -20;
constexpr uint16_t kAllChannels = 7;

PyScene* Handle(PyObject* self) { return reinterpret_cast<PyScene*>(self); }

// Stored in the head as the invalidate callback. It only cuts the pointer: the handle lives on for
// the scripts that hold it, and their next guarded call raises.
void InvalidateScene(PyObject* self) { Handle(self)->scene = nullptr; }

// Links handle and scene in both directions. The handle's fields are filled before the scene and
// the registry are told about it, so neither sees a half-bound handle.
void Bind(PyObject* self, Scene* scene) {
    PyScene* handle = Handle(self);
    // The weak-reference list stays: a subclass's __init__ may have taken some before binding.
    handle->head.invalidate = InvalidateScene;
    handle->scene = scene;
    handle->destroyed = false;
    // Overwritten without a release, so Bind may only run on a handle that has no collision handle
    // yet.
    handle->collisionHandle = nullptr;
    scene->SetScriptObject(self);
    // The current scene's handle is held while the scene stays current.
    SceneRegistry::Instance().HoldCurrentHandle(scene, self);
}

Scene* Guarded(PyObject* self) { return GuardedScene(self); }

// Wraps a scene that exists already. It allocates directly and skips Initialise, which would
// create a second scene.
PyObject* MakeHandle(IWorldScene& worldScene) {
    auto& scene = static_cast<Scene&>(worldScene);
    PyObject* made = g_sceneType.tp_alloc(&g_sceneType, 0);
    // On a failed allocation the scene stays untouched and null is returned with the interpreter's
    // error set.
    if (made != nullptr)
        Bind(made, &scene);
    return made;
}

int Initialise(PyObject* self, PyObject* args, PyObject* keywords) {
    static char* names[] = {const_cast<char*>("scene_source"), const_cast<char*>("half_size"), nullptr};
    PyObject* source = Py_None;
    PyObject* halfSize = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "|OO", names, &source, &halfSize))
        return -1;
    // Scripts can call __init__ again on a live handle. Without this check the new scene would
    // replace the pointer and the first scene would lose its handle.
    if (Handle(self)->scene != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the scene handle is bound already!");
        return -1;
    }
    Vector3 extent{kDefaultHalfSize, kDefaultHalfSize, kDefaultHalfSize};
    if (halfSize != Py_None) {
        // The arguments are checked before a scene is created, so a bad half_size leaves nothing
        // to undo.
        if (!IsScriptVector(halfSize)) {
            PyErr_SetString(PyExc_TypeError, "math3d.vector3 is needed for scene half size!");
            return -1;
        }
        extent = ScriptVectorValue(halfSize);
    }
    Scene* scene = SceneRegistry::Instance().Create(extent.x, extent.y, extent.z);
    // Binding comes before loading, so the scene already has its script object while the file
    // loads.
    Bind(self, scene);
    if (source == Py_None)
        return 0;
    uint32_t layer = 0;
    // A source that is not a string and a file that does not load take the same way out below,
    // with the same error.
    if (PyString_Check(source) && scene->LoadFromFile(PyString_AsString(source), &layer, nullptr) != nullptr)
        return 0;
    PyErr_SetString(PyExc_TypeError, "Invalid scene source!");
    // The links are cut on both sides before the scene is destroyed. The handle is left unbound,
    // so its deallocation will not destroy the scene a second time.
    Handle(self)->scene = nullptr;
    scene->SetScriptObject(nullptr);
    scene->Destroy();
    return -1;
}

void DeallocateScene(PyObject* self) {
    PyScene* handle = Handle(self);
    // Weak references are cleared first, while the object is still whole, because their callbacks
    // can run script code.
    if (handle->head.weakReferences != nullptr)
        PyObject_ClearWeakRefs(self);
    // The collision handle forgets the scene's world first, so that it never destroys it.
    if (handle->collisionHandle != nullptr) {
        // Without a bridge the release step is skipped, but the reference to the collision handle
        // is still dropped.
        if (auto* bridge = GetEngineInterface<collision::ICollisionPython>(EngineInterface::kCollisionPython))
            bridge->ReleaseSceneCol(handle->collisionHandle);
        Py_CLEAR(handle->collisionHandle);
    }
    // Reached with a scene only if nobody has invalidated the handle. The pointer is moved to a
    // local and cleared, and the scene forgets its script object, before Destroy, so that nothing
    // run by it can reach the dying handle through either link.
    if (Scene* scene = handle->scene) {
        common::LogMessage(kDeallocLogLevel, "dealloc scene");
        handle->scene = nullptr;
        scene->SetScriptObject(nullptr);
        scene->Destroy();
    }
    // Frees through the object's own type, which may be a script subclass rather than g_sceneType.
    Py_TYPE(self)->tp_free(self);
}

PyObject* RepresentScene(PyObject* self) {
    char text[32];
    // Reads the pointer without the guard, so printing a dead handle gives "scene 0" instead of
    // raising. The longest text, six characters and an eleven-character int, fits the buffer.
    const Scene* scene = Handle(self)->scene;
    std::snprintf(text, sizeof(text), "scene %d", scene != nullptr ? static_cast<int>(scene->GetSerial()) : 0);
    return PyString_FromString(text);
}

PyObject* DestroyScene(PyObject* self, PyObject*) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    PyScene* handle = Handle(self);
    // The flag keeps a repeated destroy() from reaching Scene::Destroy twice while the pointer is
    // still set; once the pointer is cleared, the guard raises instead. It is set before the call,
    // so code run during the destruction already reads destroyed as True.
    if (!handle->destroyed) {
        handle->destroyed = true;
        scene->Destroy();
    }
    Py_RETURN_NONE;
}

PyObject* Update(PyObject* self, PyObject*) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    scene->Update();
    Py_RETURN_NONE;
}

PyObject* GetSceneProgress(PyObject* self, PyObject*) {
    Scene* scene = Guarded(self);
    return scene != nullptr ? PyFloat_FromDouble(scene->GetProgress()) : nullptr;
}

PyObject* CreateTrack(PyObject* self, PyObject* args) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        // The parser's detailed message is replaced by one fixed TypeError for every wrong
        // argument list.
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "create_track: invalid parameters");
        return nullptr;
    }
    // A path that is already a track is not an error: the script gets a warning in the log and
    // False, and the existing track is kept.
    if (scene->FindTrack(path) != nullptr) {
        common::LogWarning("track with path %s already exists!", path);
        Py_RETURN_FALSE;
    }
    return PyBool_FromLong(scene->CreateTrack(path) != nullptr);
}

PyObject* AttachToTrack(PyObject* self, PyObject* args) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    PyObject* object = nullptr;
    const char* path = nullptr;
    float transitTime = 0.0f;
    if (!PyArg_ParseTuple(args, "Os|f", &object, &path, &transitTime)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "attach_to_track: invalid parameters");
        return nullptr;
    }
    // The type is tested before SpaceObjectOf, which takes the object to be a space object handle.
    // The three failures stay distinct: the wrong type, a handle without its object, and an object
    // without a node.
    if (!IsSpaceObjectScript(object)) {
        PyErr_SetString(PyExc_TypeError, "a space object is required!");
        return nullptr;
    }
    // A NaN or endless cross-fade would leave the node's placement NaN for good.
    if (!std::isfinite(transitTime)) {
        PyErr_SetString(PyExc_ValueError, "attach_to_track: invalid transit_time");
        return nullptr;
    }
    ISpaceObject* spaceObject = SpaceObjectOf(object);
    if (spaceObject == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid space object!");
        return nullptr;
    }
    auto* node = static_cast<SpaceNode*>(spaceObject->GetSpaceNode());
    if (node == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Space object doesn't have node!");
        return nullptr;
    }
    ITrack* track = scene->FindTrack(path);
    // A missing track is reported as False with a warning, as opposed to the raised errors above;
    // attach_to_track does not load the track, so create_track has to come first.
    if (track == nullptr) {
        common::LogWarning("no specified track named %s was found!", path);
        Py_RETURN_FALSE;
    }
    return PyBool_FromLong(node->AttachToTrack(track, transitTime, false, kAllChannels, 0));
}

PyObject* GetSize(PyObject* self, PyObject*) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    Vector3 max, min;
    scene->GetSize(max, min);
    // The larger corner comes first in the tuple. Each step runs only if the one before succeeded,
    // so after a failure pair is null and the error is still set.
    PyObject* maxVector = NewScriptVector(max);
    PyObject* minVector = maxVector != nullptr ? NewScriptVector(min) : nullptr;
    PyObject* pair = minVector != nullptr ? PyTuple_Pack(2, maxVector, minVector) : nullptr;
    // PyTuple_Pack takes references of its own, so ours are released on success and on failure
    // alike; the X form accepts the nulls.
    Py_XDECREF(maxVector);
    Py_XDECREF(minVector);
    return pair;
}

PyObject* GetPresetCamera(PyObject* self, PyObject* args) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    const char* cameraName = nullptr;
    if (!PyArg_ParseTuple(args, "s", &cameraName)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "get_preset_camera: invalid parameters");
        return nullptr;
    }
    std::array<float, 16> values{};
    Matrix camera = Matrix::Identity();
    // An unknown name is not an error: the script gets the identity matrix, and only the log tells
    // it from a real placement.
    if (!scene->GetPresetCamera(cameraName, values)) {
        common::LogWarning("no preset camera named %s found! return indentity matrix", cameraName);
        return NewScriptMatrix(camera);
    }
    // The sixteen values are laid out row by row: values[6] goes to row 1, column 2.
    for (int i = 0; i < 16; ++i)
        camera.m[i / 4][i % 4] = values[i];
    // Rows 0 to 2 are brought to unit length, which takes any scale out of the axes: (0, 3, 4)
    // becomes (0, 0.6, 0.8). Row 3 stays as it was read.
    for (int axis = 0; axis < 3; ++axis)
        camera.SetRow(axis, camera.GetRow(axis).Normalized());
    return NewScriptMatrix(camera);
}

PyObject* GetObjectGroups(PyObject* self, PyObject*) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    PyObject* names = PyList_New(0);
    // The loop also tests names, so it stops when the list could not be made or was dropped after
    // a failure; the null returned then goes with the pending error.
    for (uint32_t i = 0; names != nullptr && i < Scene::kObjectGroupCount; ++i) {
        const ObjectGroup* group = scene->GetObjectGroupAt(i);
        // Slots can be empty, so the list may be shorter than kObjectGroupCount and a position in
        // it is not a slot number.
        if (group == nullptr)
            continue;
        PyObject* groupName = PyString_FromString(group->GetName().c_str());
        if (groupName == nullptr || PyList_Append(names, groupName) < 0)
            Py_CLEAR(names);
        // PyList_Append took its own reference, so this one is released whether or not the append
        // worked.
        Py_XDECREF(groupName);
    }
    return names;
}

PyObject* CreateCamera(PyObject* self, PyObject* args, PyObject* keywords) {
    Scene* scene = Guarded(self);
    static char* names[] = {const_cast<char*>("active"), nullptr};
    PyObject* active = Py_False;
    // The scene is tested first, so a dead handle raises its own error whatever the arguments are.
    if (scene == nullptr || !PyArg_ParseTupleAndKeywords(args, keywords, "|O", names, &active))
        return nullptr;
    // Any object with a truth value is accepted. A negative result means that evaluating it
    // raised, and the error is passed on before a camera is created.
    const int truth = PyObject_IsTrue(active);
    if (truth < 0)
        return nullptr;
    ICamera* camera = scene->CreateCamera(truth != 0);
    if (camera == nullptr)
        Py_RETURN_NONE;
    return WrapCamera(*camera);
}

PyObject* CreateLight(PyObject* self, PyObject* args) {
    Scene* scene = Guarded(self);
    unsigned char kind = 0;
    // The "b" format takes an integer from 0 to 255 and raises beyond that. The values meant for
    // it are the LIGHT_TYPE constants added to the module, 1 to 3.
    if (scene == nullptr || !PyArg_ParseTuple(args, "b", &kind))
        return nullptr;
    Light* light = scene->CreateLight(kind);
    if (light == nullptr)
        Py_RETURN_NONE;
    return WrapLight(*light);
}

PyObject* CreateSceneDecal(PyObject* self, PyObject* args) {
    Scene* scene = Guarded(self);
    PyObject* texture = nullptr;
    if (scene == nullptr || !PyArg_ParseTuple(args, "O", &texture))
        return nullptr;
    // GetScriptTexture is only reached with a render.texture, never with an arbitrary object.
    if (!python::render_texture_Check(texture)) {
        PyErr_SetString(PyExc_TypeError, "a render.texture is required!");
        return nullptr;
    }
    // The decal keeps its own reference to the texture.
    IDecalObject* decal = scene->CreateDecal(python::GetScriptTexture(texture));
    if (decal == nullptr)
        Py_RETURN_NONE;
    return WrapDecal(*decal);
}

PyObject* GetLight(PyObject* self, PyObject* args) {
    Scene* scene = Guarded(self);
    const char* lightName = nullptr;
    if (scene == nullptr || !PyArg_ParseTuple(args, "s", &lightName))
        return nullptr;
    IObjectMgr* lights = scene->GetObjectMgr(kLightObject);
    // The cast gives null both for an unknown name and for a found object that is no Light, so
    // either case ends as None.
    auto* light = lights != nullptr ? dynamic_cast<Light*>(lights->FindByName(lightName)) : nullptr;
    if (light == nullptr)
        Py_RETURN_NONE;
    return WrapLight(*light);
}

PyObject* GetLightCount(PyObject* self, PyObject*) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    IObjectMgr* lights = scene->GetObjectMgr(kLightObject);
    // A scene without a light manager counts as having no lights.
    return PyInt_FromLong(lights != nullptr ? lights->GetCount() : 0);
}

PyObject* HideModels(PyObject* self, PyObject* args) {
    Scene* scene = Guarded(self);
    PyObject* destination = nullptr;
    float frustumScale = 0.1f, farScale = 0.7f, speed = 1.0f;
    int minAlpha = 100;
    PyObject* fadeBack = Py_True;
    if (scene == nullptr ||
        !PyArg_ParseTuple(args, "O|ffifO", &destination, &frustumScale, &farScale, &minAlpha, &speed, &fadeBack))
        return nullptr;
    if (!IsScriptVector(destination)) {
        PyErr_SetString(PyExc_TypeError, "Invalid type for paramter dest!");
        return nullptr;
    }
    const int truth = PyObject_IsTrue(fadeBack);
    if (truth < 0)
        return nullptr;
    scene->HideModes(ScriptVectorValue(destination), frustumScale, farScale, minAlpha, speed, truth != 0);
    Py_RETURN_NONE;
}

// Skips the guard on purpose of its use: the property must still answer once the scene is gone,
// when the other members raise.
PyObject* GetDestroyed(PyObject* self, void*) { return PyBool_FromLong(Handle(self)->destroyed); }

PyObject* GetActiveCamera(PyObject* self, void*) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    ICamera* camera = scene->GetActiveCamera();
    if (camera == nullptr)
        Py_RETURN_NONE;
    return WrapCamera(*camera);
}

int SetActiveCamera(PyObject* self, PyObject* value, void*) {
    Scene* scene = Guarded(self);
    if (scene == nullptr || value == nullptr)
        return -1;
    // None detaches the active camera, matching the None that the getter returns when there is
    // none.
    if (value == Py_None) {
        scene->SetActiveCamera(nullptr);
        return 0;
    }
    if (!IsCameraScript(value)) {
        PyErr_SetString(PyExc_TypeError, "a render.camera is required!");
        return -1;
    }
    // The handle can outlive its camera, so the right type is not enough; without this test the
    // null would pass as a request for no camera.
    ICamera* camera = CameraOfScript(value);
    if (camera == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid camera which has been destroy!");
        return -1;
    }
    scene->SetActiveCamera(camera);
    return 0;
}

PyObject* SetLodInterval(PyObject* self, PyObject* args) {
    Scene* scene = Guarded(self);
    int interval = -1;
    if (scene == nullptr || !PyArg_ParseTuple(args, "i", &interval))
        return nullptr;
    scene->GetLodManager().SetInterval(interval);
    Py_RETURN_NONE;
}

// CreateCamera takes a third parameter for keywords, hence the cast; its METH_KEYWORDS flag must
// stay, since it makes the interpreter pass that argument.
const PyMethodDef kSceneMethods[] = {
    {"destroy", DestroyScene, METH_NOARGS, "Destroys the scene."},
    {"update", Update, METH_NOARGS, "One logic step of this scene."},
    {"get_progress", GetSceneProgress, METH_NOARGS, "The loading progress: 1 when loading finished."},
    {"get_size", GetSize, METH_NOARGS, "The scene's extent: (max, min)."},
    {"get_preset_camera", GetPresetCamera, METH_VARARGS,
     "The placement of a preset camera of the scene; the identity when there is none of that name."},
    {"get_object_groups", GetObjectGroups, METH_NOARGS, "The names of the scene's object groups."},
    {"create_track", CreateTrack, METH_VARARGS, "Makes a motion track of a track file in the scene."},
    {"attach_to_track", AttachToTrack, METH_VARARGS,
     "attach_to_track(object, track_path, transit_time=0.0): the object follows the scene's track."},
    {"create_camera", reinterpret_cast<PyCFunction>(CreateCamera), METH_VARARGS | METH_KEYWORDS,
     "create_camera(active=False): a new camera of the scene, its active one when active."},
    {"create_light", CreateLight, METH_VARARGS,
     "create_light(type): a new light (LIGHT_TYPE_POINT, LIGHT_TYPE_SPOT or LIGHT_TYPE_DIRECTION) of the scene."},
    {"create_decal", CreateSceneDecal, METH_VARARGS, "create_decal(texture): a decal of the render.texture, or None."},
    {"get_light", GetLight, METH_VARARGS, "get_light(name): the scene's light of that name, or None."},
    {"get_light_count", GetLightCount, METH_NOARGS, "The number of the scene's lights."},
    {"set_lod_interval", SetLodInterval, METH_VARARGS,
     "set_lod_interval(frames): frames between level-of-detail updates, below 1 for the default."},
    {"hide_models", HideModels, METH_VARARGS,
     "hide_models(dest, frustum_scale=0.1, z_far_scale=0.7, min_alpha=100, hide_speed=1.0, fade_back=True): the "
     "models of the autohide groups between the active camera and dest fade out."},
    {nullptr, nullptr, 0, nullptr},
};

// The scene's own methods, then the model family's, the settings', the triggers' and the streaming ones.
PyMethodDef* SceneMethods() {
    // Static because the type keeps the bare pointer: the storage has to live as long as the type
    // and must not be resized after data() was handed out.
    static std::vector<PyMethodDef> table = JoinMethodTables(
        {kSceneMethods, SceneModelMethods(), SceneSettingsMethods(), SceneTriggerMethods(), SceneStreamingMethods()});
    return table.data();
}

// The scene's collision world through the collision module's bridge; None without one.
PyObject* GetSceneCol(PyObject* self, void*) {
    Scene* scene = Guarded(self);
    if (scene == nullptr)
        return nullptr;
    PyScene* handle = Handle(self);
    // Made once and kept, so repeated reads give the same object. A None result is not remembered,
    // and the next read tries again.
    if (handle->collisionHandle == nullptr) {
        auto* bridge = GetEngineInterface<collision::ICollisionPython>(EngineInterface::kCollisionPython);
        // The collision world is only asked for when there is a bridge to wrap it.
        collision::ISceneCol* world = bridge != nullptr ? scene->GetCollisionScene(true) : nullptr;
        if (world == nullptr)
            Py_RETURN_NONE;
        handle->collisionHandle = bridge->WrapSceneCol(world);
        if (handle->collisionHandle == nullptr)
            return nullptr;
    }
    // One reference stays with the handle until DeallocateScene, and the caller gets another.
    Py_INCREF(handle->collisionHandle);
    return handle->collisionHandle;
}

const PyGetSetDef kOwnSceneProperties[] = {
    {const_cast<char*>("scene_col"), GetSceneCol, nullptr,
     const_cast<char*>("The scene's collision world (collision.scene_col), or None without the collision module."),
     nullptr},
    {const_cast<char*>("active_camera"), GetActiveCamera, SetActiveCamera,
     const_cast<char*>("The camera the scene is viewed through, or None."), nullptr},
    {const_cast<char*>("destroyed"), GetDestroyed, nullptr, const_cast<char*>("Whether destroy() was called."),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The scene's own properties, then the settings', the mirrors' and the streaming ones.
PyGetSetDef* SceneProperties() {
    // Static for the same reason as the method table: tp_getset points into it.
    static std::vector<PyGetSetDef> table = JoinPropertyTables(
        {kOwnSceneProperties, SceneSettingsProperties(), SceneMirrorProperties(), SceneStreamingProperties()});
    return table.data();
}

}  // namespace

PyTypeObject* SceneScriptType() { return g_sceneMade ? &g_sceneType : nullptr; }

bool AddSceneType(PyObject* module) {
    // The type is made once a process; a module made again takes it and the constants as well.
    if (!g_sceneMade) {
        python::InitTypeObject(g_sceneType, "world.scene", sizeof(PyScene));
        // BASETYPE lets scripts derive their own scene classes, which is why the type checks and
        // the deallocation allow for subclasses.
        g_sceneType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        g_sceneType.tp_doc = "A scene of the world.";
        g_sceneType.tp_methods = SceneMethods();
        g_sceneType.tp_getset = SceneProperties();
        // Tells the interpreter where the weak-reference list lies in the handle; without the
        // offset, weakref would refuse scenes.
        g_sceneType.tp_weaklistoffset = offsetof(PyScene, head.weakReferences);
        g_sceneType.tp_init = Initialise;
        g_sceneType.tp_new = PyType_GenericNew;
        g_sceneType.tp_dealloc = DeallocateScene;
        g_sceneType.tp_repr = RepresentScene;
        g_sceneType.tp_str = RepresentScene;
    }
    if (!python::AddTypeToModule(module, "scene", &g_sceneType)) {
        common::LogError("Unable to register world.scene module!");
        return false;
    }
    // Only a successful registration sets the flag and installs the maker, since MakeHandle
    // allocates from g_sceneType and needs it ready.
    if (!g_sceneMade) {
        g_sceneMade = true;
        SetSceneScriptMaker(MakeHandle);
    }
    const std::pair<const char*, long> constants[] = {{"LIGHT_TYPE_POINT", 1},
                                                      {"LIGHT_TYPE_SPOT", 2},
                                                      {"LIGHT_TYPE_DIRECTION", 3},
                                                      {"SCENE_FLAG_DISABLE_CAMERA_SHAKE", 0x100000}};
    for (const auto& [name, value] : constants)
        PyModule_AddIntConstant(module, name, value);
    return true;
}

bool IsSceneScript(PyObject* object) {
    // Accepts instances of script subclasses too, and takes null as no scene.
    return g_sceneMade && object != nullptr && PyObject_TypeCheck(object, &g_sceneType);
}

// Neither this function nor GuardedScene checks the type: a caller with an arbitrary object must
// ask IsSceneScript first. This one returns null quietly, with no error raised.
Scene* SceneOfScript(PyObject* handle) { return Handle(handle)->scene; }

Scene* GuardedScene(PyObject* handle) {
    Scene* scene = Handle(handle)->scene;
    // The same message serves a handle that was never bound, such as one whose subclass skipped
    // the base __init__.
    if (scene == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "Scene has been destroy already! Did you call scene.destroy() before?");
    return scene;
}

}  // namespace zubo::world
