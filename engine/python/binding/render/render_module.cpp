/*
 * Builds the script module render and registers its initializer under that name. The function
 * families are joined into one table, the module is created from it, then the types, constants and
 * format descriptors are added in that order. A failure while creating the module or adding a type
 * ends the work there, with the later steps left out.
 */
#include "engine/python/binding/render/render_module.h"

#include <Python.h>

#include <vector>

#include "engine/python/binding/render/render_constants.h"
#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_material_group.h"
#include "engine/python/binding/script_material_group_data.h"
#include "engine/python/binding/script_technique.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/binding/script_texture_group.h"
#include "engine/python/script_module_table.h"

namespace zubo::python::render_module {
namespace {

// Python compares this with its own API version and warns on a mismatch.
constexpr int kPythonApiVersion = 1013;

using FunctionFamily = const PyMethodDef* (*)();
using TypeAdder = bool (*)(PyObject* module);

constexpr FunctionFamily kFunctionFamilies[] = {
    FrameCallbackFunctions, RenderTargetFunctions,     ScreenCaptureFunctions,
    PostProcessFunctions,   ExtTechniqueFunctions,     SceneSwitchFunctions,
    EffectCacheFunctions,   TechniquePreloadFunctions, MacroStatisticFunctions,
};

// The script types in the order the module adds them.
constexpr TypeAdder kTypeAdders[] = {
    AddTextureType,           AddMaterialType,     AddMaterialGroupType,
    AddMaterialGroupDataType, AddTextureGroupType, AddTechniqueType,
};

// The table is built on the first call and kept for good: Python's function objects keep pointers
// to these entries, so the vector must not be freed or grow after this.
PyMethodDef* FunctionTable() {
    static std::vector<PyMethodDef> table = [] {
        std::vector<PyMethodDef> joined;
        for (FunctionFamily family : kFunctionFamilies) {
            for (const PyMethodDef* entry = family(); entry->ml_name != nullptr; ++entry) {
                joined.push_back(*entry);
            }
        }
        // Each family's own end marker was skipped above, so the joined table needs one of its
        // own.
        joined.push_back(PyMethodDef{nullptr, nullptr, 0, nullptr});
        return joined;
    }();
    return table.data();
}

}  // namespace

void InitRenderModule() {
    PyObject* module =
        Py_InitModule4("render", FunctionTable(), const_cast<char*>("Module render."), nullptr, kPythonApiVersion);
    if (module == nullptr) {
        return;
    }
    for (TypeAdder add : kTypeAdders) {
        if (!add(module)) {
            return;
        }
    }
    AddRenderConstants(module);
    AddTextureFormatDescriptors(module);
}

namespace {
// Registers during static initialization; only the call matters, and the bool gives it a place to
// run.
[[maybe_unused]] const bool g_inTable = RegisterScriptModule("render", InitRenderModule);
}

}  // namespace zubo::python::render_module
