#pragma once

typedef struct _object PyObject;

namespace zubo::python {

// The value of a float or an int (their subclasses too, so also a bool) as a 32-bit float. Any
// other object, a long or null included, raises TypeError "a float or int is required!" and
// gives 0.0.
float ScriptFloatOrInt(PyObject* object);

}  // namespace zubo::python
