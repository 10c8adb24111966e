#pragma once

#include <string>

typedef struct _object PyObject;

namespace zubo::python::bind {

// The layer's argument error: a TypeError subclass, made once per interpreter.
PyObject* ArgumentErrorType();

// Raises the argument error for a call whose arguments matched no signature:
// "Python argument types in\n    <owner>.<name>(<given types>)\ndid not match C++ signature:\n
//     <name>(<expected>)". Always returns null, for the caller to return.
PyObject* RaiseArgumentError(const char* owner, const char* name, PyObject* args, const std::string& expected);

}  // namespace zubo::python::bind
