#pragma once

#include <cstddef>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// Clears the type object and gives it a static type's header, name and instance size; the
// caller fills the slots and readies it.
void InitTypeObject(PyTypeObject& type, const char* name, size_t basicSize);

// Readies the type and adds it to the module under the name; false, with the script exception
// set, when either fails.
bool AddTypeToModule(PyObject* module, const char* name, PyTypeObject* type);

}  // namespace zubo::python
