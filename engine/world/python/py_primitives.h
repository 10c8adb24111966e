#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

class IPrimObject;

// world.primitives, built on world.visibleobject: point, line, triangle and quad geometry a script
// builds from lists of vertex tuples into a scene's primitive object. Null before the module made it.
PyTypeObject* PrimitivesScriptType();
// Readies the type and adds it to the module as `primitives`.
bool AddPrimitivesType(PyObject* module);
// The wrapper's primitive object; null once it is gone.
IPrimObject* PrimObjectOfScript(PyObject* wrapper);

}  // namespace zubo::world
