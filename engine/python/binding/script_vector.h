#pragma once

#include "engine/math3d/vector3.h"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// math3d.vector: three 32-bit floats x, y, z after the object header. Scripts may subclass it;
// every result the type produces is a plain math3d.vector.
PyTypeObject* ScriptVectorType();

// True for a math3d.vector or an instance of a subclass; false for null.
bool math3d_vector_Check(PyObject* object);
// A new plain math3d.vector with one reference and zero components for the caller to fill;
// null with the interpreter's error when memory runs out.
PyObject* math3d_vector_New();

// The components of an object that passed math3d_vector_Check.
Vector3& ScriptVectorValue(PyObject* object);
// A new plain math3d.vector holding the value; null when memory runs out.
PyObject* NewScriptVector(const Vector3& value);

// math3d.vector for the templates the math3d types share.
struct ScriptVectorKind {
    using Value = Vector3;
    static constexpr int kComponents = 3;
    static constexpr const char* kRequired = "a math3d.vector is required!";
    static bool Check(PyObject* object) { return math3d_vector_Check(object); }
    static Value& ValueOf(PyObject* object) { return ScriptVectorValue(object); }
    static PyObject* New(const Value& value) { return NewScriptVector(value); }
};

}  // namespace zubo::python
