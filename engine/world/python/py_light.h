#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

class Light;

// world.light, built on world.space_object; null before the module made it.
PyTypeObject* LightScriptType();
// Readies the type, adds it to the module as `light` with the light kind constants.
bool AddLightType(PyObject* module);
bool IsLightScript(PyObject* object);
// The light's wrapper with a new reference; null with the interpreter's error.
PyObject* WrapLight(Light& light);
// The wrapper's light; null once it is gone.
Light* LightOfScript(PyObject* wrapper);

}  // namespace zubo::world
