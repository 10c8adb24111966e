#pragma once

#include "engine/math3d/vector3.h"

typedef struct _object PyObject;

namespace zubo::world {

// math3d.vector as the world's script types read and make it (three floats after the object header).
bool IsScriptVector(PyObject* object);
Vector3 ScriptVectorValue(PyObject* object);
// Null with the interpreter's error when the type is missing.
PyObject* NewScriptVector(const Vector3& value);

}  // namespace zubo::world
