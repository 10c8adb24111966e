#include "zorodero/io/script_error.h"

#include <Python.h>

namespace async {
namespace {

PyObject* or_none(PyObject* object) { return object != nullptr ? object : Py_None; }

// The display looks the streams up as it begins, with nothing run in between: the ones held here
// are the ones it writes to.
void display(PyObject* type, PyObject* value, PyObject* traceback) {
    PyObject* out = PySys_GetObject(const_cast<char*>("stdout"));
    PyObject* err = PySys_GetObject(const_cast<char*>("stderr"));
    Py_XINCREF(out);
    Py_XINCREF(err);
    PyErr_Display(type, value, traceback);
    Py_XDECREF(err);
    Py_XDECREF(out);
}

void call_hook(PyObject* hook, PyObject* type, PyObject* value, PyObject* traceback) {
    Py_INCREF(hook);
    PyObject* result = PyObject_CallFunctionObjArgs(hook, type, or_none(value), or_none(traceback), nullptr);
    Py_DECREF(hook);
    if (result != nullptr) {
        Py_DECREF(result);
        return;
    }
    PyObject* failedType = nullptr;
    PyObject* failedValue = nullptr;
    PyObject* failedTraceback = nullptr;
    PyErr_Fetch(&failedType, &failedValue, &failedTraceback);
    PyErr_NormalizeException(&failedType, &failedValue, &failedTraceback);
    PySys_WriteStderr("Error in sys.excepthook:\n");
    display(failedType, failedValue, failedTraceback);
    PySys_WriteStderr("\nOriginal exception was:\n");
    display(type, value, traceback);
    Py_XDECREF(failedType);
    Py_XDECREF(failedValue);
    Py_XDECREF(failedTraceback);
}

}  // namespace

void print_script_error() {
    if (PyErr_Occurred() == nullptr) {
        return;
    }
    if (PyErr_ExceptionMatches(PyExc_SystemExit) != 0) {
        PyErr_Print();
        return;
    }
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    PySys_SetObject(const_cast<char*>("last_type"), type);
    PySys_SetObject(const_cast<char*>("last_value"), or_none(value));
    PySys_SetObject(const_cast<char*>("last_traceback"), or_none(traceback));
    PyObject* hook = PySys_GetObject(const_cast<char*>("excepthook"));
    if (hook == nullptr) {
        PySys_WriteStderr("sys.excepthook is missing\n");
        display(type, value, traceback);
    } else if (hook == PySys_GetObject(const_cast<char*>("__excepthook__"))) {
        // The interpreter's own hook, which displays as below but with the streams borrowed.
        display(type, value, traceback);
    } else {
        call_hook(hook, type, value, traceback);
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    PyErr_Clear();
}

}  // namespace async
