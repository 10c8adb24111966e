#pragma once

// The layout loader's additions to `cc`: the type `cc.CSLoader` over the loader singleton and the
// short-named constants. Made once after `ccs`; `cc` itself is the module made first.
#include <Python.h>

namespace zubo::pymirel {

void pymirel_init_cc_loader(PyObject* parent);

}  // namespace zubo::pymirel
