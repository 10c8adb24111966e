#pragma once

typedef struct _object PyObject;

namespace zubo::world {

class IWorldScene;

// Makes the script object of a scene (the world bindings' scene type); it becomes the scene's script
// object and the answer holds one reference for the caller.
using SceneScriptMaker = PyObject* (*)(IWorldScene& scene);

// Installed by the world bindings when they make their types; null removes it.
void SetSceneScriptMaker(SceneScriptMaker maker);

// A scene for the scripts, with one reference for the caller: None for no scene, the scene's own
// script object when it has one, else a new one from the maker (None without a maker). Main thread.
PyObject* SceneToScript(IWorldScene* scene);

}  // namespace zubo::world
