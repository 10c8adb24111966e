/*
 * Fills the interpreter with the built-in cipher, hash and utility modules when the plug-in is
 * initialised. InitPlugin walks kModules twice: the first pass creates the modules, the second has
 * StoreInPackage put each dotted one into its parent package. A failure in either pass is logged
 * and its exception cleared, so the remaining entries are still handled. The interpreter must be
 * running, as both passes call the Python API.
 */
#include "engine/python/pycrypto/pycrypto_plugin.h"

#include <Python.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/python/plugins/python_api.h"
#include "engine/python/pycrypto/block_cipher_module.h"
#include "engine/python/pycrypto/counter_module.h"
#include "engine/python/pycrypto/hash_modules.h"
#include "engine/python/pycrypto/stream_cipher_modules.h"
#include "engine/python/pycrypto/util_modules.h"
#include "engine/utils/log_front.h"

namespace zubo::pycrypto {
namespace {

// There is no work to do per frame or at shutdown, but the record still offers two callable
// entries.
void Frame(intptr_t) {}
void Shutdown(intptr_t) {}

PluginRecord g_record = {Frame, Shutdown};

struct ModuleEntry {
    const char* fullName;
    bool (*init)(const char* fullName);
};

// In the order the modules are created; all but "winrandom" are then stored in their packages.
const ModuleEntry kModules[18] = {
    {"winrandom", [](const char*) { return InitWinrandomModule(); }},
    {"Crypto.Hash._MD2", InitHashModule},
    {"Crypto.Hash._MD4", InitHashModule},
    {"Crypto.Hash._RIPEMD160", InitHashModule},
    {"Crypto.Hash._SHA224", InitHashModule},
    {"Crypto.Hash._SHA256", InitHashModule},
    {"Crypto.Hash._SHA384", InitHashModule},
    {"Crypto.Hash._SHA512", InitHashModule},
    {"Crypto.Cipher._AES", InitBlockCipherModule},
    {"Crypto.Cipher._ARC2", InitBlockCipherModule},
    {"Crypto.Cipher._ARC4", InitStreamCipherModule},
    {"Crypto.Cipher._Blowfish", InitBlockCipherModule},
    {"Crypto.Cipher._CAST", InitBlockCipherModule},
    {"Crypto.Cipher._DES", InitBlockCipherModule},
    {"Crypto.Cipher._DES3", InitBlockCipherModule},
    {"Crypto.Cipher._XOR", InitStreamCipherModule},
    {"Crypto.Util.strxor", [](const char*) { return InitStrxorModule(); }},
    {"Crypto.Util._counter", [](const char*) { return InitCounterModule(); }},
};

// "Crypto.Hash._MD2" is stored in "Crypto.Hash" as "_MD2". A package that cannot be imported is
// reported once by name and skipped, so that the other modules are still stored.
void StoreInPackage(const char* fullName, std::set<std::string>& missing) {
    // The name must contain a dot, or dot would be null here; InitPlugin leaves out "winrandom"
    // for that reason.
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
    // An entry in sys.modules alone does not make a module an attribute of its package, which
    // "from Crypto.Hash import _MD2" needs. The dictionary takes its own reference, so the local
    // one is released below in either case.
    if (module == nullptr || PyDict_SetItemString(PyModule_GetDict(package), dot + 1, module) < 0) {
        common::LogError("pycrypto.dll: %s cannot be stored in %s", fullName, packageName.c_str());
        PyErr_Clear();
    }
    Py_XDECREF(module);
    Py_DECREF(package);
}

}  // namespace

void* InitPlugin(game::ScriptApiFunction) {
    static bool created = false;
    if (created) {
        return &g_record;
    }
    // Set before the work, so a later call returns the record at once and does not retry modules
    // that failed.
    created = true;
    for (const ModuleEntry& entry : kModules) {
        if (!entry.init(entry.fullName)) {
            common::LogError("pycrypto.dll: the module %s was not created", entry.fullName);
            PyErr_Clear();
        }
    }
    // Importing a package runs its script code, which may itself import these modules, so all
    // creation comes before the first package import.
    std::set<std::string> missing;
    for (const ModuleEntry& entry : kModules) {
        if (std::strchr(entry.fullName, '.') != nullptr) {
            StoreInPackage(entry.fullName, missing);
        }
    }
    return &g_record;
}

}  // namespace zubo::pycrypto
