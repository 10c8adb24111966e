#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

class ICamera;

// world.camera, built on world.space_object; null before the module made it.
PyTypeObject* CameraScriptType();
// Readies the type and adds it to the module as `camera`.
bool AddCameraType(PyObject* module);
bool IsCameraScript(PyObject* object);
// The camera's wrapper with a new reference; null with the interpreter's error.
PyObject* WrapCamera(ICamera& camera);
// The wrapper's camera; null once it is gone.
ICamera* CameraOfScript(PyObject* wrapper);

}  // namespace zubo::world
