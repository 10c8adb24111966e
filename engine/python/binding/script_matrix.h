#pragma once

#include "engine/math3d/matrix4.h"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// math3d.matrix: a 4x4 transform (row vectors, rows right, up, forward, translation) held in a
// 64-byte block of its own. Scripts may subclass it.
PyTypeObject* ScriptMatrixType();

// True for a math3d.matrix or an instance of a subclass; false for null.
bool math3d_matrix_Check(PyObject* object);
// A new plain math3d.matrix with one reference and a zero-filled block for the caller to fill;
// null with the interpreter's error when memory runs out.
PyObject* math3d_matrix_New();

// The block of an object that passed math3d_matrix_Check.
Matrix& ScriptMatrixValue(PyObject* object);
// A new plain math3d.matrix holding the value; null when memory runs out.
PyObject* NewScriptMatrix(const Matrix& value);

// math3d.matrix for the templates the math3d types share.
struct ScriptMatrixKind {
    using Value = Matrix;
    static constexpr const char* kRequired = "a math3d.matrix is required!";
    static bool Check(PyObject* object) { return math3d_matrix_Check(object); }
    static Value& ValueOf(PyObject* object) { return ScriptMatrixValue(object); }
    static PyObject* New(const Value& value) { return NewScriptMatrix(value); }
};

}  // namespace zubo::python
