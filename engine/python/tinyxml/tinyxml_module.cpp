/*
 * Registers init_tinyxml under the name _tinyxml during static initialisation; the module it
 * creates has no functions.
 */
#include "engine/python/tinyxml/tinyxml_module.h"

#include <Python.h>

#include "engine/python/script_module_table.h"

namespace {

PyMethodDef g_functions[] = {
    {nullptr, nullptr, 0, nullptr},
};

[[maybe_unused]] const bool g_inTable = zubo::python::RegisterScriptModule("_tinyxml", init_tinyxml);

}  // namespace

extern "C" void init_tinyxml() { Py_InitModule4("_tinyxml", g_functions, nullptr, nullptr, PYTHON_API_VERSION); }
