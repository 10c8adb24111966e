#pragma once

namespace zubo::python {

// Logs the current thread's script call stack, innermost frame first, one line per frame at
// level 40. The caller holds the interpreter lock.
void LogScriptCallStack();

}  // namespace zubo::python
