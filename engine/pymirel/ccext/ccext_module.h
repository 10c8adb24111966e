#pragma once

// The script module `ccext`: the toolkit's extension library (the editor-document reader with its
// animation records, the controls, the scroll and table views), each wrapped type under the
// run-time name of its class in the type map, and its integer constants. Made once after `cc`,
// whose types its bases are, and before `ccui`; it joins the parent module under its own name.
#include <Python.h>

namespace zubo::pymirel {

void pymirel_init_ccext(PyObject* parent);

// The type of `ccext` of that name; null for none.
PyTypeObject* CcextType(const char* name);

}  // namespace zubo::pymirel
