#include "engine/python/py_callable.h"

#include <Python.h>

#include "engine/python/main_thread_calls.h"
#include "engine/python/python.h"

namespace zubo::python {
namespace {

// Without thread support only the interpreter's own thread may touch script objects.
bool MustHandOver() {
    Python& host = Python::Instance();
    return !host.AreThreadsEnabled() && !host.IsMainThread();
}

}  // namespace

PyCallable::PyCallable(PyObject* held) : callable(held) {
    Python& host = Python::Instance();
    const int32_t state = host.EnsureGIL();
    Py_XINCREF(callable);
    host.ReleaseGIL(state);
}

PyCallable::~PyCallable() {
    if (!Py_IsInitialized()) {
        return;
    }
    Python& host = Python::Instance();
    const int32_t state = host.EnsureGIL();
    Py_XDECREF(callable);
    host.ReleaseGIL(state);
}

void PyCallable::Call(script::ScriptObject* arguments) {
    auto* argumentTuple = reinterpret_cast<PyObject*>(arguments);
    if (MustHandOver()) {
        pendingCalls.fetch_add(1);
        MainThreadCalls::Instance().PostCall(this, argumentTuple);
        return;
    }
    if (callable == nullptr || !Py_IsInitialized()) {
        return;
    }
    Python& host = Python::Instance();
    const int32_t state = host.EnsureGIL();
    PyObject* result = PyObject_CallObject(callable, argumentTuple);
    if (result == nullptr) {
        host.PrintError();
        PyErr_Clear();
    } else {
        Py_DECREF(result);
    }
    host.ReleaseGIL(state);
}

void PyCallable::Release() {
    // Calls still on their way keep the holder until the main thread has passed them on.
    if (MustHandOver() || pendingCalls.load() > 0) {
        MainThreadCalls::Instance().PostRelease(this);
        return;
    }
    delete this;
}

}  // namespace zubo::python
