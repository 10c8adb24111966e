#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

// world.visibleobject, built on world.space_object: the drawn kinds' visibility, render level, depth
// bias and camera influence, read through the wrapper's drawn-object pointer. Scripts receive its
// kinds, never it. Main thread, under the interpreter lock.
PyTypeObject* VisibleObjectScriptType();
// Readies the type and adds it to the module as `visibleobject`.
bool AddVisibleObjectType(PyObject* module);

}  // namespace zubo::world
