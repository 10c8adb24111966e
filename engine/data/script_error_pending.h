#pragma once

#include <Python.h>

namespace zubo::data {

// The interpreter's error test without the call: writers ask it for every value.
inline bool ScriptErrorPending() { return PyThreadState_GET()->curexc_type != nullptr; }

}  // namespace zubo::data
