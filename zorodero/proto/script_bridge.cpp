/*
 * Calls a script object's method from native code, and raises the script's TypeError for an
 * argument that can't be converted. `call_script` passes in new references, and each one is either
 * moved into the argument tuple or dropped here.
 */
#include "zorodero/proto/script_bridge.h"

namespace async::detail {

void call_script_with(PyObject* handler, const char* name, PyObject* const* values, Py_ssize_t count) {
    if (handler == nullptr) {
        for (Py_ssize_t i = 0; i < count; ++i) {
            Py_XDECREF(values[i]);
        }
        return;
    }
    PyObject* method = PyObject_GetAttrString(handler, name);
    PyObject* args = PyTuple_New(count);
    bool converted = args != nullptr;
    for (Py_ssize_t i = 0; i < count; ++i) {
        converted = converted && values[i] != nullptr;
        // PyTuple_SET_ITEM takes over the reference without counting it, so a stored value is
        // freed with the tuple. A null value leaves its slot empty, and the call is then skipped.
        if (args != nullptr && values[i] != nullptr) {
            PyTuple_SET_ITEM(args, i, values[i]);
        } else {
            Py_XDECREF(values[i]);
        }
    }
    if (method != nullptr && converted) {
        PyObject* result = PyObject_Call(method, args, nullptr);
        Py_XDECREF(result);
    }
    Py_XDECREF(args);
    Py_XDECREF(method);
    if (PyErr_Occurred() != nullptr) {
        PyErr_Print();
    }
}

void raise_conversion_error(PyObject* item, const char* cppName) {
    PyErr_Format(PyExc_TypeError,
                 "No registered converter was able to produce a C++ rvalue of type %s from this Python object of "
                 "type %s",
                 cppName, Py_TYPE(item)->tp_name);
    Py_DECREF(item);
    throw zubo::python::bind::ErrorAlreadySet{};
}

}  // namespace async::detail
