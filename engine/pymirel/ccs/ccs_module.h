#pragma once

// The script module `ccs`: the editor-support types (timelines, armatures, components, readers and
// editor actions), each wrapping its "mirelstudio::" class (the counted ones in the type map, also
// those whose methods are not bound yet, so a result of such a class arrives as its `ccs` type), and
// its integer constants. Made once after `ccui`; it joins the parent module under its own name.
#include <Python.h>

namespace zubo::pymirel {

void pymirel_init_ccs(PyObject* parent);

// The type of `ccs` of that name; null for none.
PyTypeObject* CcsType(const char* name);

}  // namespace zubo::pymirel
