#include "zorodero/io/interpreter_lock.h"

#include <Python.h>

namespace async {

bool holds_interpreter_lock() {
    if (!Py_IsInitialized()) {
        return false;
    }
    // The current state is read whole: another thread may be switching it.
    PyThreadState* own = PyGILState_GetThisThreadState();
    return own != nullptr && own == __atomic_load_n(&_PyThreadState_Current, __ATOMIC_RELAXED);
}

void without_interpreter_lock(const std::function<void()>& work) {
    if (!holds_interpreter_lock()) {
        work();
        return;
    }
    PyThreadState* saved = PyEval_SaveThread();
    work();
    PyEval_RestoreThread(saved);
}

interpreter_lock::interpreter_lock() : state_(static_cast<int>(PyGILState_Ensure())) {}

interpreter_lock::~interpreter_lock() { PyGILState_Release(static_cast<PyGILState_STATE>(state_)); }

}  // namespace async
