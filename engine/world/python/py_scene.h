#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;
struct PyMethodDef;
struct PyGetSetDef;

namespace zubo::world {

class Scene;
class PySceneLoadingListener;

// world.scene: the scripts' handle on one scene. One scene keeps one handle while that handle lives;
// the scene tells it when it goes (the handle then raises on every use), and dropping a handle the
// registry does not hold destroys its scene. Main thread, under the interpreter lock.
PyTypeObject* SceneScriptType();
// Readies the type and adds it to the module as `scene`, with the scene constants.
bool AddSceneType(PyObject* module);
bool IsSceneScript(PyObject* object);
// The scene behind a handle; null once the scene is gone.
Scene* SceneOfScript(PyObject* handle);
// The scene a method works on; null with the destroyed-scene error raised.
Scene* GuardedScene(PyObject* handle);
// The binding layer's owner of the scene's methods and properties: every one is guarded first.
struct SceneOwner {
    using Native = Scene;
    static constexpr bool kFindFirst = true;
    static Scene* Find(PyObject* self) { return GuardedScene(self); }
};
// The owner of the few rows that work on the handle itself (its flag, its cached handles), once the
// guard let it through.
struct SceneHandleOwner {
    using Native = PyObject;
    static constexpr bool kFindFirst = true;
    static PyObject* Find(PyObject* self) { return GuardedScene(self) != nullptr ? self : nullptr; }
};
// The scene's object, layer-list and old-script methods (py_scene_objects.cpp).
const PyMethodDef* SceneObjectMethods();
// The scene's object-group methods (py_scene_groups.cpp).
const PyMethodDef* SceneGroupMethods();
// The scene's track methods (py_scene_tracks.cpp).
const PyMethodDef* SceneTrackMethods();
// The scene's explosion and impulse methods (py_scene_physics.cpp).
const PyMethodDef* ScenePhysicsMethods();
// The scene's fog reads, radiance and ambient colour, background, post-process, height-map, music, convex
// and old-script switch rows (py_scene_environment.cpp).
const PyMethodDef* SceneEnvironmentMethods();
const PyGetSetDef* SceneEnvironmentProperties();
// The scene's editor gizmo methods (py_scene_gizmos.cpp).
const PyMethodDef* SceneGizmoMethods();
// The scene's render and update methods and its loading callback (py_scene_loading.cpp).
const PyMethodDef* SceneLoadingMethods();
const PyGetSetDef* SceneLoadingProperties();
// The handle's loading listener, null without one.
PySceneLoadingListener*& SceneLoadingListenerField(PyObject* handle);
// Detaches the handle's loading listener, if it has one (the handle is going or its scene is).
void DropSceneLoadingListener(PyObject* handle);
// The scene a kind's constructor is given: null with TypeError "Invalid scene!" for anything but a
// world.scene, "invalid scene !" for a handle whose scene is gone.
Scene* ConstructorScene(PyObject* object);
// The scene's model, picking and box-query methods (py_scene_models.cpp), ending with an empty entry.
const PyMethodDef* SceneModelMethods();
// The scene's fog, weather, macro, quality, activity-region and layer methods (py_scene_settings.cpp).
const PyMethodDef* SceneSettingsMethods();
// The scene's light-map, time, level-of-detail, sky box and vegetation properties (py_scene_properties.cpp).
const PyGetSetDef* SceneSettingsProperties();
// The scene's mirror settings (py_scene_mirrors.cpp), ending with an empty entry.
const PyGetSetDef* SceneMirrorProperties();
// The scene's loading and streaming methods and viewer 0's properties (py_scene_streaming.cpp).
const PyMethodDef* SceneStreamingMethods();
const PyGetSetDef* SceneStreamingProperties();

}  // namespace zubo::world
