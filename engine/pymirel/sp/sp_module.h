#pragma once

// The script module `sp`: the UI toolkit's skeleton nodes, with the listeners that tell scripts when
// a track entry starts, ends or completes a loop.
#include <Python.h>

namespace zubo::pymirel {

// Creates the module and adds it to the parent (mirelui) as "sp".
void pymirel_init_sp(PyObject* parent);

}  // namespace zubo::pymirel
