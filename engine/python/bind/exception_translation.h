#pragma once

namespace zubo::python::bind {

// Thrown by bound code that has set the script exception itself.
struct ErrorAlreadySet {};

// Called inside a catch block: turns the C++ exception in flight into the script exception it
// stands for (MemoryError, IndexError, ValueError, OverflowError, else RuntimeError with its
// text), so that none crosses into the interpreter.
void SetScriptErrorFromCurrentException();

}  // namespace zubo::python::bind
