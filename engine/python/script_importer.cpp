/*
 * Lets Python import modules from the file source that GetScriptFiles returns, through an object
 * placed on sys.meta_path. The interpreter first calls find_module, which probes for a file and
 * records it in the importer's dictionary under the full module name. It then calls load_module,
 * which takes that record, reads the file, compiles or unpacks it and executes it in the module. A
 * load with no preceding find of the same name therefore fails with ImportError. The interpreter
 * lock must be held throughout.
 */
#include "engine/python/script_importer.h"

#include <Python.h>

#include <cstring>
#include <string>

#include "engine/python/compiled_script.h"
#include "engine/python/i_script_files.h"
#include "engine/python/type_object_init.h"

namespace zubo::python {
namespace {

struct Candidate {
    const char* suffix;
    bool package;
    bool compiled;
};

// Array order is precedence: with both ui/__init__.pyc and ui.py present, the package wins.
constexpr Candidate kCandidates[] = {
    {"/__init__.py", true, false},
    {"/__init__.pyc", true, true},
    {".py", false, false},
    {".pyc", false, true},
};

// PyObject_New runs no C++ constructors, so the string is held by pointer, created in
// InstallScriptImporter and deleted in DeallocateImporter.
struct ScriptImporterObject {
    PyObject_HEAD std::string* root;
    PyObject* found;  // full module name -> (file path, package flag, compiled flag)
};

// The file-system path of a path entry, with a trailing '/' when not empty; false when the
// entry is not the root or below it.
bool ToScriptPath(const std::string& root, const std::string& entry, std::string& out) {
    if (entry == root) {
        out.clear();
        return true;
    }
    // With root "script", the entry "script/ui" gives "ui/". The '/' test refuses "scripts/ui",
    // which merely shares the first letters, and the length test keeps the index in range.
    if (entry.size() > root.size() + 1 && entry.compare(0, root.size(), root) == 0 && entry[root.size()] == '/') {
        out = entry.substr(root.size() + 1) + "/";
        return true;
    }
    return false;
}

// Takes the first hit, trying each candidate suffix in one entry before going on to the next
// entry. Entries that are not byte strings or lie outside the root are passed over.
bool FindIn(const std::string& root, PyObject* entries, const std::string& lastName, std::string& path,
            const Candidate*& which) {
    IScriptFiles* files = GetScriptFiles();
    if (files == nullptr || entries == nullptr || !PyList_Check(entries)) {
        return false;
    }
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(entries); ++i) {
        PyObject* item = PyList_GET_ITEM(entries, i);
        if (!PyString_Check(item)) {
            continue;
        }
        std::string prefix;
        if (!ToScriptPath(root, std::string(PyString_AS_STRING(item), PyString_GET_SIZE(item)), prefix)) {
            continue;
        }
        for (const Candidate& candidate : kCandidates) {
            std::string candidatePath = prefix + lastName + candidate.suffix;
            if (files->FindFile(candidatePath.c_str())) {
                path = candidatePath;
                // Points into the constant table, so it stays valid after the return.
                which = &candidate;
                return true;
            }
        }
    }
    return false;
}

PyObject* FindModule(PyObject* self, PyObject* args) {
    auto* importer = reinterpret_cast<ScriptImporterObject*>(self);
    const char* fullName = nullptr;
    PyObject* path = Py_None;
    if (!PyArg_ParseTuple(args, "s|O:find_module", &fullName, &path)) {
        return nullptr;
    }
    const char* dot = std::strrchr(fullName, '.');
    const std::string lastName = dot != nullptr ? dot + 1 : fullName;
    // The interpreter passes a package's __path__ for a submodule and None at top level, where
    // sys.path is used. For "ui.panel" with __path__ ["script/ui"] and root "script", the first
    // file tried is "ui/panel/__init__.py".
    PyObject* entries = path != Py_None ? path : PySys_GetObject(const_cast<char*>("path"));
    std::string filePath;
    const Candidate* which = nullptr;
    if (!FindIn(*importer->root, entries, lastName, filePath, which)) {
        // None, rather than an exception, lets the interpreter go on to its other ways of finding
        // the module.
        Py_RETURN_NONE;
    }
    PyObject* record = Py_BuildValue("(sii)", filePath.c_str(), which->package ? 1 : 0, which->compiled ? 1 : 0);
    if (record == nullptr || PyDict_SetItemString(importer->found, fullName, record) < 0) {
        Py_XDECREF(record);
        return nullptr;
    }
    // The dictionary holds its own reference to the record, so ours is released.
    Py_DECREF(record);
    // The importer is also the loader, and the interpreter receives a new reference to it.
    Py_INCREF(self);
    return self;
}

PyObject* CompileSource(const std::string& content, const std::string& fileName) {
    // Py_CompileString takes a C string and would stop at the first zero byte, running just part
    // of the script.
    if (content.find('\0') != std::string::npos) {
        PyErr_Format(PyExc_ImportError, "%s contains null bytes", fileName.c_str());
        return nullptr;
    }
    return Py_CompileString(content.c_str(), fileName.c_str(), Py_file_input);
}

// Executes the code in the module named fullName, made first so that a package has its
// __path__ before its __init__ runs. A new reference to the module, or null.
PyObject* ExecuteIn(PyObject* self, const char* fullName, PyObject* code, const std::string& fileName,
                    const std::string& packagePath) {
    // Returns a borrowed reference, to the module already in sys.modules if there is one, so a
    // reload runs in the existing dictionary.
    PyObject* module = PyImport_AddModule(fullName);
    if (module == nullptr) {
        return nullptr;
    }
    PyObject* dict = PyModule_GetDict(module);
    if (PyDict_SetItemString(dict, "__loader__", self) < 0) {
        return nullptr;
    }
    if (!packagePath.empty()) {
        // The path includes the root, as in "script/ui", so ToScriptPath accepts it when a
        // submodule is imported.
        PyObject* packageList = Py_BuildValue("[s]", packagePath.c_str());
        if (packageList == nullptr) {
            return nullptr;
        }
        const int stored = PyDict_SetItemString(dict, "__path__", packageList);
        Py_DECREF(packageList);
        if (stored < 0) {
            return nullptr;
        }
    }
    // Looks the module up again by name, so the __loader__ and __path__ set above are in place
    // while the code runs.
    return PyImport_ExecCodeModuleEx(const_cast<char*>(fullName), code, const_cast<char*>(fileName.c_str()));
}

PyObject* LoadModule(PyObject* self, PyObject* args) {
    auto* importer = reinterpret_cast<ScriptImporterObject*>(self);
    const char* fullName = nullptr;
    if (!PyArg_ParseTuple(args, "s:load_module", &fullName)) {
        return nullptr;
    }
    PyObject* record = PyDict_GetItemString(importer->found, fullName);
    const char* filePath = nullptr;
    int package = 0;
    int compiled = 0;
    if (record == nullptr || !PyArg_ParseTuple(record, "sii", &filePath, &package, &compiled)) {
        PyErr_Clear();
        PyErr_Format(PyExc_ImportError, "No module named %s", fullName);
        return nullptr;
    }
    // filePath points into the record's string, so the path is copied to outlive the record.
    const std::string path = filePath;
    const std::string& root = *importer->root;
    const std::string fileName = root + "/" + path;
    IScriptFiles* files = GetScriptFiles();
    std::string content;
    if (files == nullptr || !files->ReadFile(path.c_str(), content)) {
        PyErr_Format(PyExc_ImportError, "Can't read %s", fileName.c_str());
        return nullptr;
    }
    PyObject* code = compiled ? ReadCompiledScript(content.data(), content.size(), fileName.c_str(), false)
                              : CompileSource(content, fileName);
    if (code == nullptr) {
        return nullptr;
    }
    std::string packagePath;
    if (package) {
        // Cuts off the file name: "script/ui/__init__.py" gives "script/ui". For a plain module
        // the path stays empty, and ExecuteIn then sets no __path__.
        packagePath = fileName.substr(0, fileName.rfind('/'));
    }
    PyObject* module = ExecuteIn(self, fullName, code, fileName, packagePath);
    Py_DECREF(code);
    // A record serves one execution, successful or not. The earlier error returns leave it in
    // place until the next find_module for that name overwrites it.
    if (PyDict_DelItemString(importer->found, fullName) < 0) {
        PyErr_Clear();
    }
    return module;
}

void DeallocateImporter(PyObject* self) {
    auto* importer = reinterpret_cast<ScriptImporterObject*>(self);
    delete importer->root;
    // found is null when PyDict_New failed during installation, hence the null-tolerant release.
    Py_XDECREF(importer->found);
    PyObject_Del(self);
}

PyMethodDef g_importerMethods[] = {
    {"find_module", FindModule, METH_VARARGS, nullptr},
    {"load_module", LoadModule, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_importerType;

bool ReadyImporterType() {
    // The type is static and starts zeroed, so the flag is clear the first time; later
    // installations must not initialise a type already in use.
    if (g_importerType.tp_flags & Py_TPFLAGS_READY) {
        return true;
    }
    InitTypeObject(g_importerType, "zubo.script_importer", sizeof(ScriptImporterObject));
    g_importerType.tp_dealloc = DeallocateImporter;
    g_importerType.tp_doc = "Imports modules from the game's script file system.";
    g_importerType.tp_methods = g_importerMethods;
    return PyType_Ready(&g_importerType) == 0;
}

}  // namespace

bool InstallScriptImporter(const char* scriptRoot) {
    if (!ReadyImporterType()) {
        return false;
    }
    PyObject* metaPath = PySys_GetObject(const_cast<char*>("meta_path"));
    if (metaPath == nullptr || !PyList_Check(metaPath)) {
        PyErr_SetString(PyExc_RuntimeError, "sys.meta_path is not a list");
        return false;
    }
    auto* importer = PyObject_New(ScriptImporterObject, &g_importerType);
    if (importer == nullptr) {
        return false;
    }
    // PyObject_New leaves these fields uninitialised. Both must be assigned before the first
    // Py_DECREF, which may run DeallocateImporter on them.
    importer->root = new std::string(scriptRoot != nullptr ? scriptRoot : "");
    importer->found = PyDict_New();
    if (importer->found == nullptr) {
        Py_DECREF(importer);
        return false;
    }
    const int appended = PyList_Append(metaPath, reinterpret_cast<PyObject*>(importer));
    // The list now owns the importer; if the append failed, this release destroys it.
    Py_DECREF(importer);
    return appended == 0;
}

}  // namespace zubo::python
