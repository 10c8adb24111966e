#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;
struct PyMethodDef;
struct PyGetSetDef;

namespace zubo::world {

class Scene;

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
