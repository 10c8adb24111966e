#pragma once

#include <Python.h>

namespace zubo::mapper {

// The module's function table, ended by an empty entry.
PyMethodDef* MapperModuleFunctions();

}  // namespace zubo::mapper
