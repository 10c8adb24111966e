#include "engine/plugins/plugin_script_call.h"

#include <Python.h>

#include "engine/python/interpreter_access.h"

namespace zubo::plugins {

void CallScriptCallback(PyObject* callback, PyObject* arguments) {
    Py_INCREF(callback);
    PyObject* result = arguments != nullptr ? PyObject_Call(callback, arguments, nullptr) : nullptr;
    if (result == nullptr && PyErr_Occurred() != nullptr) {
        python::ReportScriptError();
        PyErr_Clear();
    }
    Py_XDECREF(result);
    Py_XDECREF(arguments);
    Py_DECREF(callback);
}

}  // namespace zubo::plugins
