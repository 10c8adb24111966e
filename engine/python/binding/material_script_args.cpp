#include "engine/python/binding/material_script_args.h"

#include <Python.h>

#include "engine/utils/hashing.h"

namespace zubo::python {

bool ParseVarName(PyObject* args, uint32_t* id, const char** name) {
    unsigned int given = 0;
    if (PyArg_ParseTuple(args, "Is", &given, name)) {
        *id = given;
        return true;
    }
    PyErr_Clear();
    if (!PyArg_ParseTuple(args, "s", name)) {
        return false;
    }
    *id = common::HashString(*name);
    return true;
}

bool ParseVarValue(PyObject* args, bool optionalFlag, uint32_t* id, const char** name, PyObject** value) {
    unsigned int given = 0;
    unsigned char flag = 0;
    if (PyArg_ParseTuple(args, optionalFlag ? "IsO|b" : "IsO", &given, name, value, &flag)) {
        *id = given;
        return true;
    }
    PyErr_Clear();
    if (!PyArg_ParseTuple(args, optionalFlag ? "sO|b" : "sO", name, value, &flag)) {
        return false;
    }
    *id = common::HashString(*name);
    return true;
}

bool IsFloatTuple(PyObject* value) {
    return PyTuple_Check(value) && PyTuple_GET_SIZE(value) > 0 && PyFloat_Check(PyTuple_GET_ITEM(value, 0));
}

bool ReadFloatTuple(PyObject* tuple, std::vector<float>* out) {
    const Py_ssize_t count = PyTuple_GET_SIZE(tuple);
    out->reserve(static_cast<size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i) {
        const double item = PyFloat_AsDouble(PyTuple_GET_ITEM(tuple, i));
        if (item == -1.0 && PyErr_Occurred()) {
            return false;
        }
        out->push_back(static_cast<float>(item));
    }
    return true;
}

bool ReadScriptInt(PyObject* value, long* out) {
    if (value == nullptr || !PyInt_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a int is required!");
        return false;
    }
    *out = PyInt_AS_LONG(value);
    return true;
}

}  // namespace zubo::python
