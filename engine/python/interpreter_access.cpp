#include "engine/python/interpreter_access.h"

#include <Python.h>

#include "engine/python/main_thread_calls.h"
#include "engine/python/python.h"

namespace zubo::python {

int32_t EnsureInterpreterLock() { return Python::Instance().EnsureGIL(); }

void ReleaseInterpreterLock(int32_t state) { Python::Instance().ReleaseGIL(state); }

void ReportScriptError() { Python::Instance().PrintError(); }

bool MustHandScriptWorkOver() {
    const Python& host = Python::Instance();
    return !host.AreThreadsEnabled() && !host.IsMainThread();
}

void HandCallOver(PyCallable* holder, PyObject* arguments) { MainThreadCalls::Instance().PostCall(holder, arguments); }

void HandReleaseOver(PyCallable* holder) { MainThreadCalls::Instance().PostRelease(holder); }

bool ThisThreadHoldsInterpreterLock() {
    PyThreadState* own = PyGILState_GetThisThreadState();
    return own != nullptr && own == __atomic_load_n(&_PyThreadState_Current, __ATOMIC_RELAXED);
}

InterpreterLockScope::InterpreterLockScope()
    : live(Py_IsInitialized() != 0), state(live ? EnsureInterpreterLock() : 0) {}

InterpreterLockScope::~InterpreterLockScope() {
    if (live) {
        ReleaseInterpreterLock(state);
    }
}

}  // namespace zubo::python
