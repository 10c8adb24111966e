#include <Python.h>

#include "engine/python/script_conversions.h"
#include "engine/world/service/script_numbers.h"

namespace zubo::world {
namespace {

float ItemValue(PyObject* item) {
    if (!PyFloat_Check(item) && !PyInt_Check(item) && !PyLong_Check(item))
        return 0.0f;
    PyObject* number = PyNumber_Float(item);
    if (number == nullptr) {
        PyErr_Clear();
        return 0.0f;
    }
    const double value = PyFloat_AsDouble(number);
    Py_DECREF(number);
    return python::Script::narrowToFloat(value);
}

}  // namespace

std::vector<float> ScriptNumbersToFloats(PyObject* list) {
    std::vector<float> values;
    if (list == nullptr || !PyList_Check(list))
        return values;
    const Py_ssize_t count = PyList_GET_SIZE(list);
    values.reserve(static_cast<size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i)
        values.push_back(ItemValue(PyList_GET_ITEM(list, i)));
    return values;
}

bool ScriptFloat(PyObject* value, float& out) {
    const double number = PyFloat_AsDouble(value);
    if (number == -1.0 && PyErr_Occurred())
        return false;
    out = python::Script::narrowToFloat(number);
    return true;
}

bool ScriptUnsignedWord(PyObject* value, uint32_t& out) {
    if (!PyInt_Check(value) && !PyLong_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "an integer is required");
        return false;
    }
    PyObject* number = PyNumber_Long(value);
    if (number == nullptr)
        return false;
    const int sign = _PyLong_Sign(number);
    const unsigned long long word = sign < 0 ? 0 : PyLong_AsUnsignedLongLong(number);
    const bool failed = sign >= 0 && word == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr;
    Py_DECREF(number);
    if (failed)
        PyErr_Clear();
    if (sign < 0) {
        PyErr_SetString(PyExc_OverflowError, "can't convert negative value to unsigned long");
        return false;
    }
    if (failed || word > UINT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, "long int too large to convert");
        return false;
    }
    out = static_cast<uint32_t>(word);
    return true;
}

bool ScriptZRange(PyObject* value, float& nearZ, float& farZ) {
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a tuple is required!");
        return false;
    }
    if (PyTuple_GET_SIZE(value) != 2) {
        PyErr_SetString(PyExc_TypeError, "tuple size must be 2!");
        return false;
    }
    float range[2] = {0.0f, 0.0f};
    for (Py_ssize_t i = 0; i < 2; ++i) {
        PyObject* item = PyTuple_GET_ITEM(value, i);
        if (!PyFloat_Check(item) && !PyInt_Check(item) && !PyLong_Check(item)) {
            PyErr_SetString(PyExc_TypeError, "a float or int is required!");
            return false;
        }
        if (!ScriptFloat(item, range[i]))
            return false;
    }
    nearZ = range[0];
    farZ = range[1];
    return true;
}

}  // namespace zubo::world
