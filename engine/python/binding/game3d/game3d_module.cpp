/*
 * Builds the script module "game3d" from the function families and registers its initializer
 * during static initialization. InitGame3dModule() creates the module first, since the types,
 * fixed answers and constants are added to it, then takes the documents suffix from the config and
 * installs the timer clearing hook.
 */
#include "engine/python/binding/game3d/game3d_module.h"

#include <Python.h>

#include <cstring>
#include <vector>

#include "engine/python/binding/game3d/game3d_constants.h"
#include "engine/python/binding/game3d/game3d_engine.h"
#include "engine/python/binding/game3d/game3d_fixed_answers.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"
#include "engine/python/binding/game3d/game3d_timers.h"
#include "engine/python/game3d_async_types.h"
#include "engine/python/host_extensions.h"
#include "engine/python/script_module_table.h"

namespace zubo::python::game3d {
namespace {

constexpr int kPythonApiVersion = 1013;

// One table of every family; a later entry of a name replaces the earlier one, as the
// interpreter would have it when adding them in order.
PyMethodDef* FunctionTable() {
    // Joined once and never changed afterwards: the module's functions keep pointers to these
    // entries, so a growing or freed vector would break them.
    static std::vector<PyMethodDef> table = [] {
        std::vector<PyMethodDef> joined;
        for (const PyMethodDef* family :
             {TimerFunctions(), ResourceFunctions(), SettingsFunctions(), EnvironmentFunctions(), WindowFunctions(),
              CrashReportFunctions(), PlatformFunctions()}) {
            for (const PyMethodDef* entry = family; entry->ml_name != nullptr; ++entry) {
                bool replaced = false;
                for (PyMethodDef& kept : joined) {
                    if (std::strcmp(kept.ml_name, entry->ml_name) == 0) {
                        // Replaces the entry in place, which leaves no duplicate name behind.
                        kept = *entry;
                        replaced = true;
                    }
                }
                if (!replaced) {
                    joined.push_back(*entry);
                }
            }
        }
        // The families' own end markers aren't copied, so the joined table needs one.
        joined.push_back(PyMethodDef{nullptr, nullptr, 0, nullptr});
        return joined;
    }();
    return table.data();
}

}  // namespace

void InitGame3dModule() {
    PyObject* module =
        Py_InitModule4("game3d", FunctionTable(), const_cast<char*>("Module game3d."), nullptr, kPythonApiVersion);
    if (module == nullptr) {
        return;
    }
    RegisterAsyncTypes(module);
    AddFixedAnswers(module);
    AddGame3dConstants(module);
    ReadDocumentsSuffix();
    GetHostExtensions().clearPostedScriptEvents = ClearTimerTable;
}

namespace {
// The variable exists for its initializer, which registers the module before a script can import
// it.
[[maybe_unused]] const bool g_inTable = RegisterScriptModule("game3d", InitGame3dModule);
}

}  // namespace zubo::python::game3d
