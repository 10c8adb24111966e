#pragma once

// The script module `cc`: the toolkit core's types, each under the run-time name of the toolkit
// class it wraps, and its integer constants. Made once, while the interpreter makes the engine's
// modules; it joins the parent module under its own name.
#include <Python.h>

namespace zubo::pymirel {

void pymirel_init_cc(PyObject* parent);

// The type of `cc` of that name; null for none.
PyTypeObject* CcType(const char* name);

}  // namespace zubo::pymirel
