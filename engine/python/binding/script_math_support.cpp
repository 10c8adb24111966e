/*
 * Converts between engine floats and Python objects under the interpreter's error convention:
 * where a conversion fails, the exception is already set and the null or -1 result only signals
 * it.
 */
#include "engine/python/binding/script_math_support.h"

#include <Python.h>

#include <cstdio>

#include "engine/python/binding/script_float_or_int.h"
#include "engine/python/script_conversions.h"

namespace zubo::python {

PyObject* FloatResult(float value) { return PyFloat_FromDouble(static_cast<double>(value)); }

std::string JoinFloats(const float* values, int count) {
    std::string text;
    // The separator goes before each value but the first, so a count of 0 gives an empty string.
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ", ";
        }
        // "%f" of the largest float needs 46 characters.
        char number[64];
        std::snprintf(number, sizeof(number), "%f", static_cast<double>(values[i]));
        text += number;
    }
    return text;
}

PyObject* FloatsText(const char* open, const float* values, int count, const char* close) {
    const std::string text = open + JoinFloats(values, count) + close;
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

int SetFloatComponent(PyObject* value, float& component) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_ValueError, "cannot be null!");
        return -1;
    }
    component = ScriptFloatOrInt(value);
    // A float result has no spare value for failure, so the pending exception decides.
    return PyErr_Occurred() != nullptr ? -1 : 0;
}

int ScalarFactor(PyObject* object, float& out) {
    if (!PyFloat_Check(object) && !PyInt_Check(object) && !PyLong_Check(object)) {
        return 0;
    }
    const double value = PyFloat_AsDouble(object);
    // -1.0 is also a valid factor and counts as a failure only with an exception pending, such as
    // the OverflowError of a long too large for a double.
    if (value == -1.0 && PyErr_Occurred() != nullptr) {
        return -1;
    }
    out = Script::narrowToFloat(value);
    return 1;
}

PyObject* RaiseTypeError(const char* message) {
    PyErr_SetString(PyExc_TypeError, message);
    return nullptr;
}

PyObject* NotImplementedResult() {
    // NotImplemented is a shared object, so the caller must get a reference of its own to drop.
    Py_INCREF(Py_NotImplemented);
    return Py_NotImplemented;
}

}  // namespace zubo::python
