/*
 * Raises KeyError from a one-element argument tuple; if packing fails, that error stays set.
 */
#include "engine/data/key_error.h"

#include <Python.h>

namespace zubo::data {

void RaiseKeyError(PyObject* key) {
    PyObject* args = PyTuple_Pack(1, key);
    if (args != nullptr) {
        PyErr_SetObject(PyExc_KeyError, args);
        Py_DECREF(args);
    }
}

}  // namespace zubo::data
