#include "engine/python/pycrypto/pycrypto_plugin.h"

#include <Python.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/python/plugins/python_api.h"
#include "engine/python/pycrypto/hash_modules.h"
#include "engine/python/pycrypto/util_modules.h"
#include "engine/utils/log_front.h"

namespace zubo::pycrypto {
namespace {

void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

// "Crypto.Hash._MD2" is stored in "Crypto.Hash" as "_MD2". A package that cannot be imported is
// reported once by name and skipped, so that the other modules are still stored.
void StoreInPackage(const char* fullName, std::set<std::string>& missing) {
    const char* dot = std::strrchr(fullName, '.');
    const std::string packageName(fullName, static_cast<size_t>(dot - fullName));
    if (missing.count(packageName) != 0) {
        return;
    }
    PyObject* package = PyImport_ImportModule(packageName.c_str());
    if (package == nullptr) {
        common::LogError("pycrypto.dll: the package %s cannot be imported", packageName.c_str());
        PyErr_Clear();
        missing.insert(packageName);
        return;
    }
    PyObject* module = PyImport_ImportModule(fullName);
    if (module == nullptr || PyDict_SetItemString(PyModule_GetDict(package), dot + 1, module) < 0) {
        common::LogError("pycrypto.dll: %s cannot be stored in %s", fullName, packageName.c_str());
        PyErr_Clear();
    }
    Py_XDECREF(module);
    Py_DECREF(package);
}

void Created(bool created, const char* name) {
    if (!created) {
        common::LogError("pycrypto.dll: the module %s was not created", name);
        PyErr_Clear();
    }
}

}  // namespace

void* InitPlugin(game::ScriptApiFunction) {
    static bool created = false;
    if (created) {
        return &g_record;
    }
    created = true;
    Created(InitWinrandomModule(), "winrandom");
    for (const char* name : kHashModuleNames) {
        Created(InitHashModule(name), name);
    }
    Created(InitStrxorModule(), "Crypto.Util.strxor");
    std::set<std::string> missing;
    for (const char* name : kHashModuleNames) {
        StoreInPackage(name, missing);
    }
    StoreInPackage("Crypto.Util.strxor", missing);
    return &g_record;
}

}  // namespace zubo::pycrypto
