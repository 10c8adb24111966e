#include "engine/world/python/py_scene.h"

#include <Python.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/collision/interface/i_collision_python.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/lighting/light.h"
#include "engine/world/space/object_group.h"
#include "engine/world/python/py_camera.h"
#include "engine/python/binding/script_texture.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/world/python/py_decal.h"
#include "engine/world/python/py_light.h"
#include "engine/world/python/py_scene_trigger.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/scene/i_scene_script_bridges.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::KeywordTargetFunction;
using python::bind::RaiseOnMismatch;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;
using python::bind::TargetProperty;

struct PyScene {
    SceneScriptHead head;
    Scene* scene;
    bool destroyed;
    // The scene's collision world as a collision.scene_col, made on first use.
    PyObject* collisionHandle;
    // The terrain's, the landscape's and the navigation's script objects, made on first use.
    PyObject* terrainHandle;
    PyObject* landscapeHandle;
    PyObject* detourHandle;
    PySceneLoadingListener* loadingListener;
};

static_assert(offsetof(PyScene, head) == 0);

PyTypeObject g_sceneType;
bool g_sceneMade = false;

constexpr float kDefaultHalfSize = 10000.0f;
constexpr int32_t kDeallocLogLevel = -20;

PyScene* Handle(PyObject* self) { return reinterpret_cast<PyScene*>(self); }

// The scene is going: its listener goes with the handle's hold on it.
void InvalidateScene(PyObject* self) {
    DropSceneLoadingListener(self);
    Handle(self)->scene = nullptr;
}

void Bind(PyObject* self, Scene* scene) {
    PyScene* handle = Handle(self);
    // The weak-reference list stays: a subclass's __init__ may have taken some before binding.
    handle->head.invalidate = InvalidateScene;
    handle->scene = scene;
    handle->destroyed = false;
    handle->collisionHandle = nullptr;
    handle->terrainHandle = nullptr;
    handle->landscapeHandle = nullptr;
    handle->detourHandle = nullptr;
    handle->loadingListener = nullptr;
    scene->SetScriptObject(self);
    // The current scene's handle is held while the scene stays current.
    SceneRegistry::Instance().HoldCurrentHandle(scene, self);
}

PyObject* MakeHandle(IWorldScene& worldScene) {
    auto& scene = static_cast<Scene&>(worldScene);
    PyObject* made = g_sceneType.tp_alloc(&g_sceneType, 0);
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
    if (Handle(self)->scene != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the scene handle is bound already!");
        return -1;
    }
    Vector3 extent{kDefaultHalfSize, kDefaultHalfSize, kDefaultHalfSize};
    if (halfSize != Py_None) {
        if (!IsScriptVector(halfSize)) {
            PyErr_SetString(PyExc_TypeError, "math3d.vector3 is needed for scene half size!");
            return -1;
        }
        extent = ScriptVectorValue(halfSize);
    }
    Scene* scene = SceneRegistry::Instance().Create(extent.x, extent.y, extent.z);
    Bind(self, scene);
    if (source == Py_None)
        return 0;
    uint32_t layer = 0;
    if (PyString_Check(source) && scene->LoadFromFile(PyString_AsString(source), &layer, nullptr) != nullptr)
        return 0;
    PyErr_SetString(PyExc_TypeError, "Invalid scene source!");
    Handle(self)->scene = nullptr;
    scene->SetScriptObject(nullptr);
    scene->Destroy();
    return -1;
}

void DeallocateScene(PyObject* self) {
    PyScene* handle = Handle(self);
    if (handle->head.weakReferences != nullptr)
        PyObject_ClearWeakRefs(self);
    // The collision handle forgets the scene's world first, so that it never destroys it.
    if (handle->collisionHandle != nullptr) {
        if (auto* bridge = GetEngineInterface<collision::ICollisionPython>(EngineInterface::kCollisionPython))
            bridge->ReleaseSceneCol(handle->collisionHandle);
        Py_CLEAR(handle->collisionHandle);
    }
    Py_CLEAR(handle->terrainHandle);
    // The landscape and navigation objects forget the scene before they are let go.
    for (PyObject** owned : {&handle->landscapeHandle, &handle->detourHandle}) {
        if (*owned == nullptr)
            continue;
        if (auto invalidate = reinterpret_cast<SceneScriptHead*>(*owned)->invalidate)
            invalidate(*owned);
        Py_CLEAR(*owned);
    }
    DropSceneLoadingListener(self);
    if (Scene* scene = handle->scene) {
        common::LogMessage(kDeallocLogLevel, "dealloc scene");
        handle->scene = nullptr;
        scene->SetScriptObject(nullptr);
        scene->Destroy();
    }
    Py_TYPE(self)->tp_free(self);
}

PyObject* RepresentScene(PyObject* self) {
    const Scene* scene = GuardedScene(self);
    if (scene == nullptr)
        return nullptr;
    char text[32];
    std::snprintf(text, sizeof(text), "scene %d", static_cast<int>(scene->GetSerial()));
    return PyString_FromString(text);
}

void DestroyScene(PyObject& self) {
    PyScene* handle = Handle(&self);
    if (!handle->destroyed) {
        handle->destroyed = true;
        handle->scene->Destroy();
    }
}

double GetSceneProgress(Scene& scene) { return scene.GetProgress(); }

PyObject* GetPresetCamera(Scene& scene, const char* cameraName) {
    std::array<float, 16> values{};
    Matrix camera = Matrix::Identity();
    if (!scene.GetPresetCamera(cameraName, values)) {
        common::LogWarning("no preset camera named %s found! return indentity matrix", cameraName);
        return NewScriptMatrix(camera);
    }
    for (int i = 0; i < 16; ++i)
        camera.m[i / 4][i % 4] = values[i];
    for (int axis = 0; axis < 3; ++axis)
        camera.SetRow(axis, camera.GetRow(axis).Normalized());
    return NewScriptMatrix(camera);
}

PyObject* CreateCamera(Scene& scene, PyObject* active) {
    const int truth = PyObject_IsTrue(active);
    if (truth < 0)
        return nullptr;
    ICamera* camera = scene.CreateCamera(truth != 0);
    if (camera == nullptr)
        Py_RETURN_NONE;
    return WrapCamera(*camera);
}

PyObject* CreateLight(Scene& scene, unsigned char kind) {
    Light* light = scene.CreateLight(kind);
    if (light == nullptr)
        Py_RETURN_NONE;
    return WrapLight(*light);
}

PyObject* CreateSceneDecal(Scene& scene, PyObject* texture) {
    if (!python::render_texture_Check(texture)) {
        PyErr_SetString(PyExc_TypeError, "a render.texture is required!");
        return nullptr;
    }
    // The decal keeps its own reference to the texture.
    IDecalObject* decal = scene.CreateDecal(python::GetScriptTexture(texture));
    if (decal == nullptr)
        Py_RETURN_NONE;
    return WrapDecal(*decal);
}

PyObject* GetLight(Scene& scene, const char* lightName) {
    IObjectMgr* lights = scene.GetObjectMgr(kLightObject);
    auto* light = lights != nullptr ? dynamic_cast<Light*>(lights->FindByName(lightName)) : nullptr;
    if (light == nullptr)
        Py_RETURN_NONE;
    return WrapLight(*light);
}

int GetLightCount(Scene& scene) {
    IObjectMgr* lights = scene.GetObjectMgr(kLightObject);
    return lights != nullptr ? lights->GetCount() : 0;
}

PyObject* HideModels(Scene& scene, PyObject* destination, float frustumScale, float farScale, int minAlpha, float speed,
                     PyObject* fadeBack) {
    if (!IsScriptVector(destination)) {
        PyErr_SetString(PyExc_TypeError, "Invalid type for paramter dest!");
        return nullptr;
    }
    // Left out, the models fade back.
    const int truth = fadeBack != nullptr ? PyObject_IsTrue(fadeBack) : 1;
    if (truth < 0)
        return nullptr;
    scene.HideModes(ScriptVectorValue(destination), frustumScale, farScale, minAlpha, speed, truth != 0);
    Py_RETURN_NONE;
}

void SetLodInterval(Scene& scene, int interval) { scene.GetLodManager().SetInterval(interval); }

// The flag stays readable once the scene is gone: it is how a script tells that it is.
struct AnyHandleOwner {
    using Native = PyObject;
    static PyObject* Find(PyObject* self) { return self; }
};

bool GetDestroyed(PyObject& self) { return Handle(&self)->destroyed; }

PyObject* GetActiveCamera(Scene& scene) {
    ICamera* camera = scene.GetActiveCamera();
    if (camera == nullptr)
        Py_RETURN_NONE;
    return WrapCamera(*camera);
}

bool SetActiveCamera(Scene& scene, PyObject* value) {
    if (value == Py_None) {
        scene.SetActiveCamera(nullptr);
        return true;
    }
    if (!IsCameraScript(value)) {
        PyErr_SetString(PyExc_TypeError, "a render.camera is required!");
        return false;
    }
    ICamera* camera = CameraOfScript(value);
    if (camera == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid camera which has been destroy!");
        return false;
    }
    scene.SetActiveCamera(camera);
    return true;
}

constexpr char kPresetCameraParse[] = "get_preset_camera: invalid parameters";
constexpr const char* kCreateCameraNames[] = {"active", nullptr};

const PyMethodDef kSceneMethods[] = {
    TargetFunction<"destroy", "", SceneHandleOwner, &DestroyScene>("Destroys the scene."),
    TargetFunction<"get_progress", "", SceneOwner, &GetSceneProgress>("The loading progress: 1 when loading finished."),
    TargetFunctionRaising<"get_preset_camera", "s", SceneOwner, &GetPresetCamera,
                          RaiseOnMismatch<&PyExc_TypeError, kPresetCameraParse>>(
        "get_preset_camera(name): the placement of a preset camera of the scene; the identity when there is none "
        "of that name."),
    KeywordTargetFunction<"create_camera", "|O", SceneOwner, &CreateCamera, kCreateCameraNames, Py_None>(
        "create_camera(active=False): a new camera of the scene, its active one when active."),
    TargetFunction<"create_light", "b", SceneOwner, &CreateLight>(
        "create_light(type): a new light (LIGHT_TYPE_POINT, LIGHT_TYPE_SPOT or LIGHT_TYPE_DIRECTION) of the scene."),
    TargetFunction<"create_decal", "O", SceneOwner, &CreateSceneDecal>(
        "create_decal(texture): a decal of the render.texture, or None."),
    TargetFunction<"get_light", "s", SceneOwner, &GetLight>(
        "get_light(name): the scene's light of that name, or None."),
    TargetFunction<"get_light_count", "", SceneOwner, &GetLightCount>("The number of the scene's lights."),
    TargetFunction<"set_lod_interval", "i", SceneOwner, &SetLodInterval>(
        "set_lod_interval(frames): frames between level-of-detail updates, below 1 for the default."),
    TargetFunction<"hide_models", "O|ffifO", SceneOwner, &HideModels, Real(0.1f), Real(0.7f), 100, Real(1.0f), nullptr>(
        "hide_models(dest, frustum_scale=0.1, z_far_scale=0.7, min_alpha=100, hide_speed=1.0, fade_back=True): the "
        "models of the autohide groups between the active camera and dest fade out."),
    kEndOfTable,
};

// The scene's own methods, then each family's.
PyMethodDef* SceneMethods() {
    static std::vector<PyMethodDef> table = JoinMethodTables(
        {kSceneMethods, SceneLoadingMethods(), SceneObjectMethods(), SceneGroupMethods(), SceneTrackMethods(),
         ScenePhysicsMethods(), SceneModelMethods(), SceneSettingsMethods(), SceneEnvironmentMethods(),
         SceneGizmoMethods(), SceneTriggerMethods(), SceneStreamingMethods()});
    return table.data();
}

// The scene's collision world through the collision module's bridge; None without one.
PyObject* GetSceneCol(PyObject& self) {
    PyScene* handle = Handle(&self);
    if (handle->collisionHandle == nullptr) {
        auto* bridge = GetEngineInterface<collision::ICollisionPython>(EngineInterface::kCollisionPython);
        collision::ISceneCol* world = bridge != nullptr ? handle->scene->GetCollisionScene(true) : nullptr;
        if (world == nullptr)
            Py_RETURN_NONE;
        handle->collisionHandle = bridge->WrapSceneCol(world);
        if (handle->collisionHandle == nullptr)
            return nullptr;
    }
    Py_INCREF(handle->collisionHandle);
    return handle->collisionHandle;
}

// A sub-module's script object of the scene, made once by its bridge and cached; None without the part or
// the bridge.
template <typename Bridge, typename Part>
PyObject* CachedPart(PyObject*& cached, void* bridge, Part* part, PyObject* (Bridge::*wrap)(Part*)) {
    if (cached == nullptr) {
        if (bridge == nullptr || part == nullptr)
            Py_RETURN_NONE;
        cached = (static_cast<Bridge*>(bridge)->*wrap)(part);
        if (cached == nullptr)
            return nullptr;
    }
    Py_INCREF(cached);
    return cached;
}

PyObject* GetTerrain(PyObject& self) {
    PyScene* handle = Handle(&self);
    ISceneTerrain* terrain = handle->scene->GetSceneTerrain();
    if (handle->terrainHandle == nullptr) {
        auto* scripts = static_cast<ITerrainScripts*>(GetWorldServices().terrainPython);
        if (scripts == nullptr || terrain == nullptr)
            Py_RETURN_NONE;
        handle->terrainHandle = scripts->CreateScriptObject(*terrain);
        if (handle->terrainHandle == nullptr)
            return nullptr;
    }
    Py_INCREF(handle->terrainHandle);
    return handle->terrainHandle;
}

PyObject* GetLandscape(PyObject& self) {
    PyScene* handle = Handle(&self);
    return CachedPart(handle->landscapeHandle, GetWorldServices().landscapePython, handle->scene->GetLandscape(),
                      &ILandscapePython::WrapLandscape);
}

PyObject* GetSceneDetour(PyObject& self) {
    PyScene* handle = Handle(&self);
    if (handle->detourHandle == nullptr) {
        INavigationObject* navigation = handle->scene->GetNavigationObject(true);
        if (navigation != nullptr && GetWorldServices().detourPython == nullptr) {
            PyErr_SetString(PyExc_RuntimeError, "call game3d.load_plugin(detour.dll) first!");
            return nullptr;
        }
        return CachedPart(handle->detourHandle, GetWorldServices().detourPython, navigation,
                          &IDetourPython::WrapSceneDetour);
    }
    Py_INCREF(handle->detourHandle);
    return handle->detourHandle;
}

PyGetSetDef kOwnSceneProperties[] = {
    TargetProperty<"scene_col", SceneHandleOwner, &GetSceneCol>(
        "The scene's collision world (collision.scene_col), or None without the collision module."),
    TargetProperty<"active_camera", SceneOwner, &GetActiveCamera, &SetActiveCamera>(
        "The camera the scene is viewed through, or None."),
    TargetProperty<"destroyed", AnyHandleOwner, &GetDestroyed>("Whether destroy() was called."),
    TargetProperty<"terrain", SceneHandleOwner, &GetTerrain>(
        "The scene's terrain (terrain.land), or None without one."),
    TargetProperty<"landscape", SceneHandleOwner, &GetLandscape>("The scene's landscape, or None."),
    TargetProperty<"scene_detour", SceneHandleOwner, &GetSceneDetour>(
        "The scene's navigation object (detour.scene_detour), or None."),
    kEndOfProperties,
};

// The scene's own properties, then each family's.
PyGetSetDef* SceneProperties() {
    static std::vector<PyGetSetDef> table =
        JoinPropertyTables({kOwnSceneProperties, SceneLoadingProperties(), SceneSettingsProperties(),
                            SceneEnvironmentProperties(), SceneMirrorProperties(), SceneStreamingProperties()});
    return table.data();
}

}  // namespace

PyTypeObject* SceneScriptType() { return g_sceneMade ? &g_sceneType : nullptr; }

bool AddSceneType(PyObject* module) {
    // The type is made once a process; a module made again takes it and the constants as well.
    if (!g_sceneMade) {
        python::InitTypeObject(g_sceneType, "world.scene", sizeof(PyScene));
        g_sceneType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        g_sceneType.tp_doc = "A scene of the world.";
        g_sceneType.tp_methods = SceneMethods();
        g_sceneType.tp_getset = SceneProperties();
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
    return g_sceneMade && object != nullptr && PyObject_TypeCheck(object, &g_sceneType);
}

Scene* SceneOfScript(PyObject* handle) { return Handle(handle)->scene; }

PySceneLoadingListener*& SceneLoadingListenerField(PyObject* handle) { return Handle(handle)->loadingListener; }

Scene* GuardedScene(PyObject* handle) {
    Scene* scene = Handle(handle)->scene;
    if (scene == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "Scene has been destroy already! Did you call scene.destroy() before?");
    return scene;
}

Scene* ConstructorScene(PyObject* object) {
    if (!IsSceneScript(object)) {
        PyErr_SetString(PyExc_TypeError, "Invalid scene!");
        return nullptr;
    }
    Scene* scene = SceneOfScript(object);
    if (scene == nullptr)
        PyErr_SetString(PyExc_TypeError, "invalid scene !");
    return scene;
}

}  // namespace zubo::world
