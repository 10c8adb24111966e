#pragma once

// The script module `ccui`: the widget toolkit's types, each wrapping "mirel2d::ui::<name>" (the
// counted ones in the type map, so a `cc` result that is a widget arrives as its `ccui` type), and
// its integer constants. Made once after `cc`, whose types its bases are; it joins the parent
// module under its own name.
#include <Python.h>

namespace zubo::pymirel {

void pymirel_init_ccui(PyObject* parent);

// The type of `ccui` of that name; null for none.
PyTypeObject* CcuiType(const char* name);

}  // namespace zubo::pymirel
