#pragma once

#include "engine/math3d/matrix4.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

typedef struct _object PyObject;

namespace zubo::world {

// math3d.vector, math3d.rotation and math3d.matrix as the world's script types read and make them.
bool IsScriptVector(PyObject* object);
Vector3 ScriptVectorValue(PyObject* object);
// Changes the vector in place.
void SetScriptVectorValue(PyObject* object, const Vector3& value);
bool IsScriptRotation(PyObject* object);
Quaternion ScriptRotationValue(PyObject* object);
bool IsScriptMatrix(PyObject* object);
Matrix ScriptMatrixValue(PyObject* object);
// Null with the interpreter's error when the type is missing.
PyObject* NewScriptVector(const Vector3& value);
PyObject* NewScriptRotation(const Quaternion& value);
PyObject* NewScriptMatrix(const Matrix& value);

}  // namespace zubo::world
