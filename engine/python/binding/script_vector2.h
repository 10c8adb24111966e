#pragma once

#include "engine/math3d/vector2.h"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// math3d.vector2: two 32-bit floats x, y after the object header. It cannot be subclassed.
PyTypeObject* ScriptVector2Type();

// True for a math3d.vector2 (or an instance of a subclass); false for null.
bool math3d_vector2_Check(PyObject* object);
// A new math3d.vector2 with one reference and zero components for the caller to fill; null with
// the interpreter's error when memory runs out.
PyObject* math3d_vector2_New();

// The components of an object that passed math3d_vector2_Check.
Vector2& ScriptVector2Value(PyObject* object);
// A new math3d.vector2 holding the value; null when memory runs out.
PyObject* NewScriptVector2(const Vector2& value);

// math3d.vector2 for the templates the math3d types share.
struct ScriptVector2Kind {
    using Value = Vector2;
    static constexpr int kComponents = 2;
    static constexpr const char* kRequired = "a math3d.vector2 is required!";
    static bool Check(PyObject* object) { return math3d_vector2_Check(object); }
    static Value& ValueOf(PyObject* object) { return ScriptVector2Value(object); }
    static PyObject* New(const Value& value) { return NewScriptVector2(value); }
};

}  // namespace zubo::python
