#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

class IDecalObject;

// world.decal, built on world.space_object; null before the module made it. Scripts cannot construct
// one: the scene's create_decal hands them out.
PyTypeObject* DecalScriptType();
// Readies the type and adds it to the module as `decal`.
bool AddDecalType(PyObject* module);
// The decal's wrapper with a new reference; null with the interpreter's error.
PyObject* WrapDecal(IDecalObject& decal);
// The wrapper's decal; null once it is gone.
IDecalObject* DecalOfScript(PyObject* wrapper);

}  // namespace zubo::world
