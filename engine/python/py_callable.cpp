#include "engine/python/py_callable.h"

#include <Python.h>

#include "engine/python/interpreter_access.h"

namespace zubo::python {

PyCallable::PyCallable(PyObject* held) : callable(held) {
    InterpreterLockScope scope;
    Py_XINCREF(callable);
}

PyCallable::~PyCallable() {
    InterpreterLockScope scope;
    if (scope.IsLive()) {
        Py_XDECREF(callable);
    }
}

void PyCallable::Call(script::ScriptObject* arguments) {
    auto* argumentTuple = reinterpret_cast<PyObject*>(arguments);
    if (MustHandScriptWorkOver()) {
        pendingCalls.fetch_add(1);
        HandCallOver(this, argumentTuple);
        return;
    }
    if (callable == nullptr) {
        return;
    }
    InterpreterLockScope scope;
    if (!scope.IsLive()) {
        return;
    }
    PyObject* result = PyObject_CallObject(callable, argumentTuple);
    if (result == nullptr) {
        ReportScriptError();
        PyErr_Clear();
    } else {
        Py_DECREF(result);
    }
}

void PyCallable::Release() {
    // Calls still on their way keep the holder until the main thread has passed them on.
    if (MustHandScriptWorkOver() || pendingCalls.load() > 0) {
        HandReleaseOver(this);
        return;
    }
    delete this;
}

}  // namespace zubo::python
