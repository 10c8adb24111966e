#include <Python.h>

#include "engine/world/script_numbers.h"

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
    return static_cast<float>(value);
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
    out = static_cast<float>(number);
    return true;
}

}  // namespace zubo::world
