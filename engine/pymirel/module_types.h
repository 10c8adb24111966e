#pragma once

// What the UI script modules share in making themselves: finding a type's rows among the families,
// readying, declaring and adding one type, and the constants and the link to the parent module.
#include <Python.h>

#include <initializer_list>
#include <span>
#include <string>

#include "engine/pymirel/cc/cc_rows.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/ui_objects.h"

namespace zubo::pymirel {

// The rows of the type of that name in the families; null for none.
const CcTypeMethods* FindTypeMethods(std::initializer_list<std::span<const CcTypeMethods>> families, const char* name);

// Readies the type once with its rows, declares it under its class's run-time name and adds it to
// the module (a counted one to the type map too); a type that cannot be readied is left out.
void AddModuleType(PyObject* module, PyTypeObject& type, python::bind::UiTypeSpec spec, const std::string& runTimeName,
                   const CcTypeMethods* methods);

// Adds the constants, then the module to the parent under its name, which keeps a reference.
void FinishModule(PyObject* module, std::span<const python::bind::IntConstant> constants, PyObject* parent,
                  const char* name);

}  // namespace zubo::pymirel
