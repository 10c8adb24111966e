#pragma once

#include <string>

typedef struct _object PyObject;

namespace zubo::python {

// Helpers the math3d script types share.

// A new script float of the value.
PyObject* FloatResult(float value);

// The values printed with "%f" and joined by ", " ("1.000000, 0.000000").
std::string JoinFloats(const float* values, int count);
// open + JoinFloats + close as a new script string.
PyObject* FloatsText(const char* open, const float* values, int count, const char* close);

// Stores a script value in a component by ScriptFloatOrInt's rule (a failed write leaves 0.0);
// deleting raises ValueError "cannot be null!". 0 on success, -1 with the error set.
int SetFloatComponent(PyObject* value, float& component);

// A float, int or long (or an instance of their subclasses) as the right-hand factor of a
// product: 1 with out set, 0 when the object is none of them (no error), -1 when its conversion
// raised.
int ScalarFactor(PyObject* object, float& out);

// The three-way comparison of the math3d types: 0 for equal, 1 ("greater") otherwise.
inline int CompareResult(bool equal) { return equal ? 0 : 1; }

// Raises TypeError with the text and returns null, for binary operators and methods.
PyObject* RaiseTypeError(const char* message);

// A new reference to NotImplemented: the operator is left to the other operand, and else to the
// interpreter's own unsupported-operand TypeError.
PyObject* NotImplementedResult();

}  // namespace zubo::python
