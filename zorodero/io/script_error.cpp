#include "zorodero/io/script_error.h"

#include <Python.h>

namespace async {
namespace {

PyObject* or_none(PyObject* object) { return object != nullptr ? object : Py_None; }

// The pending script error, taken from the interpreter and normalized.
struct taken_error {
    taken_error() {
        PyErr_Fetch(&type, &value, &traceback);
        PyErr_NormalizeException(&type, &value, &traceback);
    }
    ~taken_error() {
        Py_XDECREF(type);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
    }
    taken_error(const taken_error&) = delete;
    taken_error& operator=(const taken_error&) = delete;

    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
};

// The display looks the streams up as it begins, with nothing run in between: the ones held here
// are the ones it writes to.
void display(const taken_error& error) {
    PyObject* out = PySys_GetObject(const_cast<char*>("stdout"));
    PyObject* err = PySys_GetObject(const_cast<char*>("stderr"));
    Py_XINCREF(out);
    Py_XINCREF(err);
    PyErr_Display(error.type, error.value, error.traceback);
    Py_XDECREF(err);
    Py_XDECREF(out);
}

void call_hook(PyObject* hook, const taken_error& error) {
    Py_INCREF(hook);
    PyObject* result =
        PyObject_CallFunctionObjArgs(hook, error.type, or_none(error.value), or_none(error.traceback), nullptr);
    Py_DECREF(hook);
    if (result != nullptr) {
        Py_DECREF(result);
        return;
    }
    const taken_error failed;
    PySys_WriteStderr("Error in sys.excepthook:\n");
    display(failed);
    PySys_WriteStderr("\nOriginal exception was:\n");
    display(error);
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
    const taken_error error;
    PySys_SetObject(const_cast<char*>("last_type"), error.type);
    PySys_SetObject(const_cast<char*>("last_value"), or_none(error.value));
    PySys_SetObject(const_cast<char*>("last_traceback"), or_none(error.traceback));
    PyObject* hook = PySys_GetObject(const_cast<char*>("excepthook"));
    if (hook == nullptr) {
        PySys_WriteStderr("sys.excepthook is missing\n");
        display(error);
    } else if (hook == PySys_GetObject(const_cast<char*>("__excepthook__"))) {
        // The interpreter's own hook, which displays as below but with the streams borrowed.
        display(error);
    } else {
        call_hook(hook, error);
    }
    PyErr_Clear();
}

}  // namespace async
