/*
 * Converts a script number to a 32-bit float; since 0.0 is also a valid result, callers recognise
 * a failure by the pending TypeError, not by the value.
 */
#include "engine/python/binding/script_float_or_int.h"

#include <Python.h>

#include "engine/python/script_conversions.h"

namespace zubo::python {

float ScriptFloatOrInt(PyObject* object) {
    if (object != nullptr && PyFloat_Check(object)) {
        return Script::narrowToFloat(PyFloat_AS_DOUBLE(object));
    }
    if (object != nullptr && PyInt_Check(object)) {
        return static_cast<float>(PyInt_AS_LONG(object));
    }
    PyErr_SetString(PyExc_TypeError, "a float or int is required!");
    return 0.0f;
}

}  // namespace zubo::python
