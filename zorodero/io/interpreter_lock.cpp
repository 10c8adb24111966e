#include "zorodero/io/interpreter_lock.h"

#include <Python.h>

namespace async {

interpreter_lock::interpreter_lock() : state_(static_cast<int>(PyGILState_Ensure())) {}

interpreter_lock::~interpreter_lock() { PyGILState_Release(static_cast<PyGILState_STATE>(state_)); }

}  // namespace async
