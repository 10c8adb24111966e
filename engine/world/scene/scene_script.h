#pragma once

#include <cstdint>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

class IWorldScene;

// How every script handle of a scene begins: the interpreter's object header, the weak-reference
// list and the hook the scene calls when it goes, after which the handle holds no scene.
struct SceneScriptHead {
    intptr_t refCount;
    PyTypeObject* type;
    PyObject* weakReferences;
    void (*invalidate)(PyObject* handle);
};

// Makes the script object of a scene (the world bindings' scene type); it becomes the scene's script
// object and the answer holds one reference for the caller.
using SceneScriptMaker = PyObject* (*)(IWorldScene& scene);

// Installed by the world bindings when they make their types; null removes it. Answers the maker it
// replaces.
SceneScriptMaker SetSceneScriptMaker(SceneScriptMaker maker);

// A scene for the scripts, with one reference for the caller: None for no scene, the scene's own
// script object when it has one, else a new one from the maker (None without a maker). Main thread.
PyObject* SceneToScript(IWorldScene* scene);

// Tells a scene's handle that its scene is gone (its invalidate hook).
void InvalidateSceneScript(PyObject* handle);

}  // namespace zubo::world
