#include "engine/python/py_callback.h"

#include <Python.h>

#include "engine/python/interpreter_access.h"

namespace zubo::python {

bool CallablesMatch(PyObject* held, const void* key) {
    if (held == nullptr || key == nullptr) {
        return false;
    }
    if (held == key) {
        return true;
    }
    auto* other = static_cast<PyObject*>(const_cast<void*>(key));
    return PyMethod_Check(held) && PyMethod_Check(other) && PyMethod_GET_CLASS(held) == PyMethod_GET_CLASS(other) &&
           PyMethod_GET_FUNCTION(held) == PyMethod_GET_FUNCTION(other) &&
           PyMethod_GET_SELF(held) == PyMethod_GET_SELF(other);
}

PyCallback::PyCallback(PyObject* callable, PyObject* arguments, PyObject* owner)
    : callable(callable), arguments(arguments), owner(owner) {
    if (callable == nullptr && arguments == nullptr && owner == nullptr) {
        return;
    }
    InterpreterLockScope scope;
    Py_XINCREF(callable);
    Py_XINCREF(arguments);
    Py_XINCREF(owner);
}

PyCallback::PyCallback(const PyCallback& other) : PyCallback(other.callable, other.arguments, other.owner) {}

PyCallback& PyCallback::operator=(const PyCallback& other) {
    if (callable == other.callable && arguments == other.arguments && owner == other.owner) {
        return *this;
    }
    InterpreterLockScope scope;
    PyObject* oldCallable = callable;
    PyObject* oldArguments = arguments;
    PyObject* oldOwner = owner;
    callable = other.callable;
    arguments = other.arguments;
    owner = other.owner;
    Py_XINCREF(callable);
    Py_XINCREF(arguments);
    Py_XINCREF(owner);
    Py_XDECREF(oldCallable);
    Py_XDECREF(oldArguments);
    Py_XDECREF(oldOwner);
    return *this;
}

PyCallback::~PyCallback() {
    if (callable == nullptr && arguments == nullptr && owner == nullptr) {
        return;
    }
    InterpreterLockScope scope;
    if (scope.IsLive()) {
        Py_XDECREF(callable);
        Py_XDECREF(arguments);
        Py_XDECREF(owner);
    }
}

void PyCallback::Call() const {
    if (callable == nullptr) {
        return;
    }
    InterpreterLockScope scope;
    if (!scope.IsLive()) {
        return;
    }
    PyObject* result = PyObject_CallObject(callable, arguments);
    if (result == nullptr) {
        ReportScriptError();
        PyErr_Clear();
        return;
    }
    Py_DECREF(result);
}

bool PyCallback::Matches(const void* key) const { return CallablesMatch(callable, key); }

}  // namespace zubo::python
