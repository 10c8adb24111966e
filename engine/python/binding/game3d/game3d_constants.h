#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::python::game3d {

struct Game3dConstant {
    const char* name;
    int32_t value;
};

// The table of the module's integer constants, ended by an entry with a null name.
const Game3dConstant* Game3dConstants();

// Adds the table's constants, then the four loading states.
void AddGame3dConstants(PyObject* module);

}  // namespace zubo::python::game3d
