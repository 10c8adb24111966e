#pragma once

#include <string>

namespace zubo::python {

// Logs the current thread's script call stack, innermost frame first, one line per frame at
// level 40. The caller holds the interpreter lock.
void LogScriptCallStack();

// The same stack as one text, innermost frame first, each frame a line
// "File '<file>', line <n> ,in '<function>'" ended by a newline. The caller holds the lock.
std::string ScriptCallStackText();

}  // namespace zubo::python
