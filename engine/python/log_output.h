#pragma once

typedef struct _object PyObject;

namespace zubo::python {

// C_debug.logoutput: what the interpreter writes to sys.stdout and sys.stderr, logged line by
// line on the script channel at level 40. Null with a script exception set when the type
// cannot be made ready.
PyObject* NewLogOutput();

}  // namespace zubo::python
