#pragma once

#include <cstddef>

typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// Clears the type object and gives it a static type's header, name and instance size; the
// caller fills the slots and readies it.
void InitTypeObject(PyTypeObject& type, const char* name, size_t basicSize);

}  // namespace zubo::python
