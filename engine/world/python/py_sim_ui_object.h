#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

class ISimUiObject;

// world.simuiobject, built on world.visibleobject: a small flat interface of images cut from a texture or
// a texture group and lines of text, each addressed by the id adding it gave. Null before the module
// made it.
PyTypeObject* SimUiObjectScriptType();
// Readies the type and adds it to the module as `simuiobject`.
bool AddSimUiObjectType(PyObject* module);
// The wrapper's sim-UI object; null once it is gone.
ISimUiObject* SimUiObjectOfScript(PyObject* wrapper);

}  // namespace zubo::world
