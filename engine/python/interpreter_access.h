#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::python {

class PyCallable;

// What the script values (PyCallback, PyCallable) need of the host, so that they reach none of its
// objects: the interpreter lock, the error report and the hand-over of script work to the main
// thread. The host side (interpreter_access.cpp) defines them over its singletons.

// Takes the interpreter lock while the host runs with thread support; the state goes back to
// ReleaseInterpreterLock.
int32_t EnsureInterpreterLock();
void ReleaseInterpreterLock(int32_t state);
// Prints the raised script error to the script log.
void ReportScriptError();
// Without thread support only the interpreter's own thread may touch script objects.
bool MustHandScriptWorkOver();
// Any thread: the main thread makes the call (the arguments' reference passes to it), or destroys
// the holder, in its next pass.
void HandCallOver(PyCallable* holder, PyObject* arguments);
void HandReleaseOver(PyCallable* holder);
// Whether the calling thread holds the interpreter lock now. The interpreter has no query for it, so
// this thread's state is compared with the current one, read whole: another thread may be switching it.
bool ThisThreadHoldsInterpreterLock();

// The interpreter lock for a scope; once the interpreter has ended nothing is taken and IsLive is
// false, and then no script object may be touched.
class InterpreterLockScope {
public:
    InterpreterLockScope();
    ~InterpreterLockScope();
    InterpreterLockScope(const InterpreterLockScope&) = delete;
    InterpreterLockScope& operator=(const InterpreterLockScope&) = delete;

    bool IsLive() const { return live; }

private:
    bool live;
    int32_t state;
};

}  // namespace zubo::python
