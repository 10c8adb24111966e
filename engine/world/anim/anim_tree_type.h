#pragma once

#include <cstddef>
#include <initializer_list>

#include "engine/python/py_object_plus.h"

typedef struct PyMethodDef PyMethodDef;

namespace zubo::world {

// Fills a script type of the animation tree once: its name, instance size, base (null: the
// engine's PyObjectPlus), methods, attribute table and weak references. The interpreter readies
// it with the first object or module that uses it. Main thread.
PyTypeObject* MakeTreeType(PyTypeObject& type, const char* name, size_t size, PyTypeObject* base, PyMethodDef* methods,
                           std::initializer_list<python::PyObjectPlus::AttributeHook> hooks);

// The same for a type whose objects take part in the interpreter's cycle collection (they visit
// their references); the types derived from it take part too.
PyTypeObject* MakeCollectableTreeType(PyTypeObject& type, const char* name, size_t size, PyTypeObject* base,
                                      PyMethodDef* methods,
                                      std::initializer_list<python::PyObjectPlus::AttributeHook> hooks);

// The engine object behind a script argument when it is of that type (or derived); else null.
python::PyObjectPlus* TreeObjectOf(PyObject* object, PyTypeObject* type);

}  // namespace zubo::world
