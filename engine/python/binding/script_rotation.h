#pragma once

#include "engine/math3d/quaternion.h"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// math3d.rotation: a quaternion of four 32-bit floats x, y, z, w (vector part first) in the
// engine's frame. It cannot be subclassed.
PyTypeObject* ScriptRotationType();

// True for a math3d.rotation (or an instance of a subclass); false for null.
bool math3d_rotation_Check(PyObject* object);
// A new math3d.rotation with one reference and components (0, 0, 0, 1) for the caller to fill;
// null with the interpreter's error when memory runs out.
PyObject* math3d_rotation_New();

// The components of an object that passed math3d_rotation_Check.
Quaternion& ScriptRotationValue(PyObject* object);
// A new math3d.rotation holding the value; null when memory runs out.
PyObject* NewScriptRotation(const Quaternion& value);

// math3d.rotation for the templates the math3d types share.
struct ScriptRotationKind {
    using Value = Quaternion;
    static constexpr int kComponents = 4;
    static constexpr const char* kRequired = "a math3d.rotation is required!";
    static bool Check(PyObject* object) { return math3d_rotation_Check(object); }
    static Value& ValueOf(PyObject* object) { return ScriptRotationValue(object); }
    static PyObject* New(const Value& value) { return NewScriptRotation(value); }
};

}  // namespace zubo::python
