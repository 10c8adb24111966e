/*
 * Creates the script module and adds the land type to it.
 */
#include "engine/terrain/python/terrain_script_module.h"

#include <Python.h>

#include "engine/python/bind/call.h"
#include "engine/python/bind/module.h"
#include "engine/terrain/python/land_type.h"

namespace zubo::terrain {
namespace {

PyMethodDef g_functions[] = {python::bind::kEndOfTable};

}  // namespace

bool InitTerrainScriptModule() {
    PyObject* module = python::bind::CreateModule({"terrain", "terrain manager", g_functions});
    // The order matters: AddLandType needs the module, so a failed creation skips it.
    return module != nullptr && AddLandType(module);
}

}  // namespace zubo::terrain
