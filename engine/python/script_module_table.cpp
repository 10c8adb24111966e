/*
 * Holds two fixed tables of script modules and runs their creation functions in table order.
 * RegisterScriptModule fills in the function for a listed name, and the two Init functions later
 * run the entries, logging those that have none. Registration must come first, since a function
 * stored after its table has run is not called by that pass.
 */
#include "engine/python/script_module_table.h"

#include <Python.h>

#include <array>
#include <cstring>

#include "engine/python/c_debug_module.h"
#include "engine/python/python.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr int32_t kSkippedModuleLevel = 30;

struct Entry {
    const char* name;
    ScriptModuleInit init;
};

// A function-local static is built on first use, so registration works even from another file's
// static initialisers.
std::array<Entry, 9>& EngineModules() {
    static std::array<Entry, 9> modules = {{
        {"C_debug", InitCDebugModule},
        {"math3d", nullptr},
        {"render", nullptr},
        {"game3d", nullptr},
        {"C_file", nullptr},
        {"package", nullptr},
        {"profiling", nullptr},
        {"binding", nullptr},
        {"audio", nullptr},
    }};
    return modules;
}

std::array<Entry, 8>& LinkedModules() {
    static std::array<Entry, 8> modules = {{
        {"_tinyxml", nullptr},
        {"zorodero", nullptr},
        {"msgpack._packer", nullptr},
        {"msgpack._unpacker", nullptr},
        {"taggeddict", nullptr},
        {"bindict", nullptr},
        {"zjson", nullptr},
        {"telepat", nullptr},
    }};
    return modules;
}

// Matches names by text. A second registration replaces the first, and a null function makes the
// module skipped again.
template <size_t N>
bool Store(std::array<Entry, N>& entries, const char* name, ScriptModuleInit init) {
    for (Entry& entry : entries) {
        if (std::strcmp(entry.name, name) == 0) {
            entry.init = init;
            return true;
        }
    }
    return false;
}

// A module that failed leaves its exception, which is reported so that the next one starts clean.
void Run(const Entry& entry) {
    if (entry.init == nullptr) {
        common::LogMessage(kSkippedModuleLevel, "Script module %s is not built in; skipped", entry.name);
        return;
    }
    entry.init();
    if (PyErr_Occurred() != nullptr) {
        // The clear afterwards guarantees that nothing stays pending, whatever PrintError does
        // with the exception.
        Python::Instance().PrintError();
        PyErr_Clear();
    }
}

}  // namespace

bool RegisterScriptModule(const char* name, ScriptModuleInit init) {
    if (name == nullptr) {
        return false;
    }
    return Store(EngineModules(), name, init) || Store(LinkedModules(), name, init);
}

void InitEngineScriptModules(bool withAudio) {
    for (const Entry& entry : EngineModules()) {
        if (!withAudio && std::strcmp(entry.name, "audio") == 0) {
            continue;
        }
        Run(entry);
    }
}

void InitLinkedScriptModules() {
    for (const Entry& entry : LinkedModules()) {
        Run(entry);
    }
}

}  // namespace zubo::python
