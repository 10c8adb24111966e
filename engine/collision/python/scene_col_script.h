#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::collision {

class ISceneCol;

// collision.scene_col: one collision world. A world made by `scene_col()` goes with its script object; one
// handed out for a scene (WrapSceneCol) is the scene's, and its script object forgets it when the scene's
// handle dies or the world goes. Main thread, under the interpreter lock.
PyTypeObject& SceneColScriptType();
// Readies the type once a process and adds it to the module as `scene_col`.
bool AddSceneColType(PyObject* module);
bool IsSceneColScript(PyObject* object);
// The world's script object with a new reference (its own when it has one); None for null; null with the
// script error set.
PyObject* WrapSceneCol(ISceneCol* scene);
// A scene_col forgets its world without destroying it; anything else is ignored.
void ForgetSceneCol(PyObject* object);

// The members (scene_col_members.cpp).
PyMethodDef* SceneColMethods();
PyGetSetDef* SceneColProperties();

}  // namespace zubo::collision
