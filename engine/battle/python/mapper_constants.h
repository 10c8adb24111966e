#pragma once

#include <Python.h>

namespace zubo::mapper {

// Adds the module's integer constants in their order; false with the script exception set.
bool AddMapperConstants(PyObject* module);

}  // namespace zubo::mapper
